/*
 * Reads an island description from JSON into a checked Description. ReadDescription loads and
 * parses the file and hands the document to Read, which fills the plan section by section through
 * small helpers that check a value's shape and throw BadField with its place. The first error ends
 * the reading: it unwinds to ReadDescription, which turns it into the error text and returns no
 * plan, so a caller gets a whole description or none.
 */
#include "Description.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace layout {

namespace {

using Json = nlohmann::json;

// Errors name the place in the description; a bad field stops the run.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

glm::vec2 Vec2(const Json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw BadField(what + " should be [x, z]");
    return {j[0].get<float>(), j[1].get<float>()};
}

glm::vec3 Vec3(const Json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
        !j[2].is_number())
        throw BadField(what + " should be [x, y, z]");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Unlike Vec2 this refuses 1.0, which the library stores as a float, not an integer.
glm::ivec2 Cell(const Json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
        throw BadField(what + " should be [column, row]");
    return {j[0].get<int>(), j[1].get<int>()};
}

// A missing key gives def, but a key with the wrong type is an error, so the default does not hide
// a slip in the file.
float Number(const Json& j, const char* key, float def, const std::string& what) {
    auto it = j.find(key);
    if (it == j.end())
        return def;
    if (!it->is_number())
        throw BadField(what + "." + key + " should be a number");
    return it->get<float>();
}

int Amount(const Json& j, const char* key, const std::string& what) {
    auto it = j.find(key);
    if (it == j.end())
        return 0;
    if (!it->is_number_integer() || it->get<int>() < 0)
        throw BadField(what + "." + key + " should be a whole number >= 0");
    return it->get<int>();
}

// A cost override: any of "wood", "stone", "sand" given.
std::optional<Cost> ReadCost(const Json& j, const std::string& what) {
    // Naming one resource sets all three: a wood of 5 alone means 5, 0, 0. A wood of 0 is a cost
    // of nothing, which differs from no override.
    if (!j.contains("wood") && !j.contains("stone") && !j.contains("sand"))
        return std::nullopt;
    return Cost{Amount(j, "wood", what), Amount(j, "stone", what), Amount(j, "sand", what)};
}

ObjectPlan ReadObject(const Json& j, const std::string& what) {
    ObjectPlan o;
    // A bare string sets only the type; cell, offset and cost need the object form.
    if (j.is_string()) {
        o.type = j.get<std::string>();
    } else if (j.is_object() && j.contains("type") && j["type"].is_string()) {
        o.type = j["type"].get<std::string>();
        // operator[] on a const Json requires the key to exist, so contains must come first.
        if (j.contains("cell"))
            o.cell = Cell(j["cell"], what + ".cell");
        if (j.contains("offset"))
            o.offset = Vec2(j["offset"], what + ".offset");
        o.cost = ReadCost(j, what);
    } else {
        throw BadField(what + " should be a type name or {\"type\": ...}");
    }
    const int type = BuildTypeIndex(o.type);
    // Refuses unknown names, which give -1, and also the entry at index 0. The mix section accepts
    // index 0.
    if (type <= 0)
        throw BadField(what + ": \"" + o.type + "\" is not a build type (land comes from the map)");
    return o;
}

Description Read(const Json& doc) {
    Description d;
    if (!doc.is_object())
        throw BadField("the description should be a JSON object");
    // at() throws for a missing key, so origin, map, mix, stages and meshes are required; sections
    // looked up with find may be left out.
    const Json& origin = doc.at("origin");
    d.originCell = Cell(origin.at("cell"), "origin.cell");
    d.originPosition = Vec3(origin.at("position"), "origin.position");
    // Passing the field's own value as the default keeps what Description starts with.
    d.tileSize = Number(doc, "tileSize", d.tileSize, "");
    for (const Json& row : doc.at("map")) {
        if (!row.is_string())
            throw BadField("map rows should be strings");
        d.map.push_back(row.get<std::string>());
    }
    if (const auto it = doc.find("ground"); it != doc.end()) {
        for (const Json& row : *it) {
            if (!row.is_string())
                throw BadField("ground rows should be strings");
            d.ground.push_back(row.get<std::string>());
        }
    }
    if (const auto it = doc.find("zones"); it != doc.end()) {
        for (const auto& [key, z] : it->items()) {
            // size() counts bytes, so a character that takes several in UTF-8 is refused too; the
            // zone is stored under a single char.
            if (key.size() != 1)
                throw BadField("zones: \"" + key + "\" should be one character");
            Zone zone;
            for (const Json& n : z.value("meshes", Json::array()))
                zone.meshes.push_back(n.get<std::string>());
            for (const Json& t : z.value("types", Json::array())) {
                if (BuildTypeIndex(t.get<std::string>()) < 1)
                    throw BadField("zones." + key + ": \"" + t.get<std::string>() +
                                   "\" is not a build type");
                zone.types.push_back(t.get<std::string>());
            }
            d.zones[key[0]] = std::move(zone);
        }
    }
    if (const auto it = doc.find("costCurve"); it != doc.end()) {
        d.costBase = Number(*it, "base", d.costBase, "costCurve");
        // growth is either a list, kept in costGrowths, or a single number, kept in costGrowth. An
        // empty list is an error, while a missing growth keeps the default.
        if (const auto g = it->find("growth"); g != it->end() && g->is_array()) {
            for (const Json& step : *g) {
                if (!step.is_number() || step.get<float>() <= 0.f)
                    throw BadField("costCurve.growth should hold numbers above 0");
                d.costGrowths.push_back(step.get<float>());
            }
            if (d.costGrowths.empty())
                throw BadField("costCurve.growth should not be empty");
        } else {
            d.costGrowth = Number(*it, "growth", d.costGrowth, "costCurve");
        }
        d.stepInStage = Number(*it, "stepInStage", d.stepInStage, "costCurve");
    }
    for (const auto& [type, m] : doc.at("mix").items()) {
        if (BuildTypeIndex(type) < 0)
            throw BadField("mix: \"" + type + "\" is not a build type");
        const std::string what = "mix." + type;
        d.mix[type] = Mix{Number(m, "wood", 0.f, what), Number(m, "stone", 0.f, what),
                          Number(m, "sand", 0.f, what)};
    }
    for (const Json& s : doc.at("stages")) {
        StagePlan stage;
        stage.stage = s.at("stage").get<int>();
        const std::string what = "stage " + std::to_string(stage.stage);
        if (const auto it = s.find("land"); it != s.end()) {
            // An entry without amounts, such as {}, is stored as no override and keeps its place
            // in the list.
            for (const Json& l : *it)
                stage.land.push_back(ReadCost(l, what + " land"));
        }
        int i = 0;
        for (const Json& o : s.at("objects"))
            stage.objects.push_back(ReadObject(o, what + " object " + std::to_string(i++)));
        d.stages.push_back(std::move(stage));
    }
    for (const auto& [key, names] : doc.at("meshes").items()) {
        for (const Json& n : names)
            d.meshes[key].push_back(n.get<std::string>());
    }
    // A value that is not a number throws the library's own exception here, which ReadDescription
    // catches like BadField.
    if (const auto it = doc.find("fires"); it != doc.end())
        d.fires = it->get<int>();
    if (const auto it = doc.find("boats"); it != doc.end()) {
        for (const Json& b : *it)
            d.boats.push_back({Vec2(b.at("at"), "boats.at"), Number(b, "yaw", 0.f, "boats")});
    }
    if (const auto it = doc.find("fish"); it != doc.end()) {
        for (const Json& f : *it)
            d.fish.push_back(Vec2(f, "fish"));
    }
    if (const auto it = doc.find("camera"); it != doc.end()) {
        // Each camera field may be given alone; the others keep their defaults.
        CameraPlan& c = d.camera;
        if (it->contains("lowPos"))
            c.lowPos = Vec3((*it)["lowPos"], "camera.lowPos");
        if (it->contains("lowRot"))
            c.lowRot = Vec3((*it)["lowRot"], "camera.lowRot");
        if (it->contains("highPos"))
            c.highPos = Vec3((*it)["highPos"], "camera.highPos");
        if (it->contains("highRot"))
            c.highRot = Vec3((*it)["highRot"], "camera.highRot");
        c.fieldOfView = Number(*it, "fieldOfView", c.fieldOfView, "camera");
    }
    return d;
}

}  // namespace

// The position in kBuildTypes is the type's number, and -1 means no exact match.
int BuildTypeIndex(const std::string& name) {
    for (std::size_t i = 0; i < kBuildTypes.size(); ++i) {
        if (kBuildTypes[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Digits are stages 0 to 9 and small letters go on from there: a is 10, c is 12, z is 35. A dot or
// space gives -1; other characters, capitals included, give -2.
int StageOfCell(char c) {
    if (c == '.' || c == ' ')
        return -1;
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return 10 + (c - 'a');
    return -2;
}

std::optional<Description> ReadDescription(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Parse errors, missing keys and BadField all derive from std::exception, so one handler
    // covers them; error is written only on failure.
    try {
        return Read(Json::parse(text.str()));
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return std::nullopt;
    }
}

}  // namespace layout
