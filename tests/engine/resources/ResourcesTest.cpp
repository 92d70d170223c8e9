/*
 * Follows object trees from JSON into templates, from templates into live copies, and from scene
 * files into the scene. The Marker component serves as a probe: its label and target are read from
 * JSON, while awakeCount and labelAtAwake record whether it woke and what it knew by then. SetUp
 * registers Marker before a test loads anything, since a component type the registry does not know
 * is skipped with an error.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// A component with a field and a reference into its own tree.
class Marker : public Component {
  public:
    std::string label;
    GameObject* target = nullptr;
    int awakeCount = 0;
    std::string labelAtAwake;
    // Keeps the label as it was at this moment, so a test can tell whether the fields were filled
    // in before waking; an empty labelAtAwake would mean it woke too early.
    void Awake() override {
        ++awakeCount;
        labelAtAwake = label;
    }
    // A copied target still points into the source tree; the map exchanges it for its counterpart
    // in the new tree.
    void RemapReferences(const CloneMap& map) override { target = map.Map(target); }
};

class ResourcesTest : public testing_support::EngineTest {
  protected:
    std::filesystem::path ResourceRoot() const override {
        return std::filesystem::path(ISLAND_TEST_DATA_DIR) / "resources";
    }
    void SetUp() override {
        EngineTest::SetUp();
        Eng().Registry().Register<Marker>(
            "Marker", [](Marker& m, const nlohmann::json& j, LoadContext& ctx) {
                m.label = json::ReadString(j, "label", "", &ctx);
                // A missing or empty "target" leaves the pointer null; otherwise the path is
                // looked up through the load context.
                if (auto path = json::ReadString(j, "target", "", &ctx); !path.empty())
                    m.target = ctx.FindObject(path);
            });
    }
    Resources& Res() { return Eng().GetResources(); }
};

TEST_F(ResourcesTest, TemplateLoadsOnceOutsideTheSceneAndNeverWakes) {
    GameObject* boat = Res().LoadTemplate("Prefab/Boat");
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(Res().LoadTemplate("Prefab/Boat"), boat);
    EXPECT_TRUE(boat->IsAsset());
    EXPECT_EQ(boat->Tag(), "Boat");
    EXPECT_EQ(boat->Layer(), 3);
    // The template has its fields and its resolved reference, yet it stays asleep and the scene
    // search does not find it.
    EXPECT_EQ(boat->GetComponent<Marker>()->awakeCount, 0);
    EXPECT_EQ(GetScene().Find("Boat"), nullptr);
    EXPECT_EQ(boat->GetComponent<Marker>()->target->Name(), "Flag");
}

TEST_F(ResourcesTest, InstantiateCopiesTheTreeWakesAfterFieldsAndRemapsReferences) {
    GameObject* boat = Res().LoadTemplate("Prefab/Boat");
    auto* parent = GameObject::Create("Pool");
    parent->transform().SetPosition({100, 0, 0});
    GameObject* copy = Instantiate(*boat, &parent->transform());
    EXPECT_EQ(copy->Name(), "Boat(Clone)");
    auto* m = copy->GetComponent<Marker>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->awakeCount, 1);
    EXPECT_EQ(m->labelAtAwake, "hull");
    ASSERT_NE(m->target, nullptr);
    // Compares against the copy's own Flag. Pointing at the template's Flag would let a live
    // object change the asset behind all later copies.
    EXPECT_EQ(m->target, &copy->transform().Find("Mast/Flag")->gameObject())
        << "points into the copy";
    EXPECT_FALSE(m->target->ActiveSelf());
    // The parent stands at x = 100 and the template's local x is 1, which makes 101. Keeping the
    // world position instead would give 1.
    EXPECT_NEAR(copy->transform().Position().x, 101.f, 1e-4f) << "local pose kept under the parent";

    // glm takes w first, so (1, 0, 0, 0) is the identity rotation and the y angle below is 0.
    GameObject* placed = Instantiate(*boat, glm::vec3(5, 0, 5), glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(placed->transform().Position().z, 5.f, 1e-4f);
    EXPECT_NEAR(placed->transform().EulerAngles().y, 0.f, 1e-3f);
}

TEST_F(ResourcesTest, MalformedJsonLogsFileLineAndColumnAndYieldsNull) {
    EXPECT_EQ(Res().LoadTemplate("Prefab/Broken"), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Broken.json at line 3, column"));
    EXPECT_EQ(Res().LoadTemplate("Prefab/Missing"), nullptr);
    EXPECT_FALSE(Res().LoadText("Prefab/Boat").has_value()) << "a template is not a text resource";
}

TEST_F(ResourcesTest, SceneObjectsWakeWhenActiveAndUnknownComponentsAreSkippedWithAnError) {
    // The unknown component does not fail the load: the result is true, and the error in the log
    // is the only trace of it.
    ASSERT_TRUE(Res().LoadSceneObjects("scenes/Small"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "unknown component type \"NoSuchThing\""));
    auto* a = GetScene().Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetComponent<Marker>()->awakeCount, 1);
    // The one component is the Marker; neither the transform nor the skipped type is counted.
    EXPECT_EQ(a->ComponentCount(), 1u);
    auto* b = GetScene().FindObjectOfType<Marker>(true);
    EXPECT_NE(b, nullptr);
    std::vector<Marker*> all;
    // The last argument includes inactive objects, which is how the sleeping second Marker gets
    // into the list.
    GetScene().FindObjectsOfType<Marker>(all, true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->awakeCount, 0) << "inactive object stays asleep";
}

}  // namespace
}  // namespace engine
