// A seeded campaign of damaged content: every scene, template, sprite sheet,
// animator and table the game ships, spoiled in turn (byte flips,
// truncations, numbers beyond a double or a float, wrong types, nesting far
// too deep, garbage). For each, the game runs on a copy of the resources:
// nothing crashes or hangs, and the game comes up or exits with a message
// naming the damaged file.
#include <algorithm>
#include <cstdio>
#include <random>
#include <regex>

#include <gtest/gtest.h>

#include "Campaign.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Wraps `inner` in `depth` objects, each holding the next in its "children" list. Nested("{}", 2)
// has two named objects around an empty one. Each level opens both an object and an array, so a
// depth of 15000 means 30000 nested JSON containers.
std::string Nested(const std::string& inner, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += R"({"name": "n", "children": [)";
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text;
}

// The n-th match of `pattern` (counted round) replaced by `with`.
std::string ReplaceOne(const std::string& text, const std::regex& pattern, const std::string& with,
                       std::mt19937& rng) {
    std::vector<std::smatch> hits;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it)
        hits.push_back(*it);
    // A file without a match still gets damaged, by having the replacement added at its end.
    if (hits.empty())
        return text + with;
    // The pick depends only on the generator's state, so the same seed hits the same match.
    // position() counts from the start of `text`, for later matches as well, which is what the
    // cuts below need.
    const auto& m = hits[rng() % hits.size()];
    return text.substr(0, static_cast<std::size_t>(m.position())) + with +
           text.substr(static_cast<std::size_t>(m.position() + m.length()));
}

using Spoil = std::function<std::string(const std::string& text, std::mt19937& rng)>;

// The damages by name, in a fixed order: cases choose them by index, so adding or moving an entry
// changes which damage a given case gets. An entry may leave a file unchanged, for example "tabs
// lost" on a text without tabs.
std::vector<std::pair<std::string, Spoil>> Spoils() {
    // Static, so the lambdas can use the patterns without capturing them and still find them alive
    // after this function has returned.
    static const std::regex number(R"(-?\b\d+(\.\d+)?\b)");
    // Matches keys as well as values, so a damaged key can also make a field go missing.
    static const std::regex quoted(R"("[^"\\]*")");
    static const std::regex list(R"(\[)");
    return {
        {"byte flips",
         [](const std::string& t, std::mt19937& r) {
             std::string s = t;
             // Makes one to five flips on a text that is not empty. The limit is drawn again on
             // each pass, so five flips need four lucky draws in a row, about 4 % of the time. The
             // mask is 1 to 255, never 0, so each flip changes its byte.
             for (int i = 0; i < 1 + static_cast<int>(r() % 5) && !s.empty(); ++i)
                 s[r() % s.size()] ^= static_cast<char>(1 + r() % 255);
             return s;
         }},
        {"truncation", [](const std::string& t,
                          std::mt19937& r) { return t.substr(0, t.empty() ? 0 : r() % t.size()); }},
        {"beyond a double",
         [](const std::string& t, std::mt19937& r) { return ReplaceOne(t, number, "1e400", r); }},
        {"beyond a float",
         [](const std::string& t, std::mt19937& r) { return ReplaceOne(t, number, "-1e300", r); }},
        {"beyond an int",
         [](const std::string& t, std::mt19937& r) {
             // About 1e20, which is beyond even an unsigned 64-bit integer, whose largest value is
             // about 1.8e19.
             return ReplaceOne(t, number, "99999999999999999999", r);
         }},
        {"number as text",
         [](const std::string& t, std::mt19937& r) { return ReplaceOne(t, number, "\"7\"", r); }},
        {"text as list",
         [](const std::string& t, std::mt19937& r) { return ReplaceOne(t, quoted, "[1, 2]", r); }},
        {"text as number",
         [](const std::string& t, std::mt19937& r) { return ReplaceOne(t, quoted, "-1", r); }},
        {"list as object",
         [](const std::string& t, std::mt19937& r) { return ReplaceOne(t, list, "{\"a\":[", r); }},
        {"nested 15000 deep", [](const std::string& t, std::mt19937&) { return Nested(t, 15000); }},
        {"tree too deep", [](const std::string&, std::mt19937&) { return Nested("{}", 70); }},
        {"empty", [](const std::string&, std::mt19937&) { return std::string(); }},
        {"garbage",
         [](const std::string&, std::mt19937& r) {
             std::string s(4096, '\0');
             for (auto& c : s)
                 c = static_cast<char>(r());
             return s;
         }},
        {"doubled", [](const std::string& t, std::mt19937&) { return t + t; }},
        {"lines shuffled",
         [](const std::string& t, std::mt19937& r) {
             std::vector<std::string> lines;
             std::size_t start = 0;
             // Runs one step past the last character so that the text after the final newline is
             // kept too. "a\nb" gives two lines, and "a\nb\n" gives three, the last one empty.
             for (std::size_t i = 0; i <= t.size(); ++i) {
                 if (i == t.size() || t[i] == '\n') {
                     lines.push_back(t.substr(start, i - start));
                     start = i + 1;
                 }
             }
             std::shuffle(lines.begin(), lines.end(), r);
             std::string s;
             for (const auto& l : lines)
                 s += l + "\n";
             return s;
         }},
        {"tabs lost",
         [](const std::string& t, std::mt19937& r) {
             std::string s = t;
             // Up to three tabs go. Each search starts at a random place and does not wrap round,
             // so it removes nothing when no tab follows. The max keeps the modulo from dividing
             // by zero on an empty text.
             for (int i = 0; i < 3; ++i)
                 if (auto at = s.find('\t', r() % std::max<std::size_t>(1, s.size()));
                     at != std::string::npos)
                     s.erase(at, 1);
             return s;
         }},
        {"a very long line",
         [](const std::string& t, std::mt19937&) { return t + std::string(1 << 20, 'x') + "\n"; }},
        {"whole file null", [](const std::string&, std::mt19937&) { return std::string("null"); }},
    };
}

// Each judged case adds one to `tries` and at most one to the other counts. Refusals that do name
// the file have no count of their own: they are what is left of `tries` after the other four.
struct Tally {
    int tries = 0, crashes = 0, hangs = 0, silentFailures = 0, cameUp = 0;
    std::vector<std::string> failures;
};

TEST(ContentCampaignTest, NoDamagedContentCrashesOrHangsAndRefusalsNameTheFile) {
    testing_support::TempDir tmp;
    const fs::path shipped = ISLAND_RESOURCE_DIR;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(shipped)) {
        const auto ext = e.path().extension();
        if (e.is_regular_file() && (ext == ".json" || ext == ".txt"))
            files.push_back(fs::relative(e.path(), shipped));
    }
    // Directory iteration has no fixed order. Sorting ties each case number to the same file on
    // every machine, as long as the set of files is the same.
    std::sort(files.begin(), files.end());
    // Stops early when the resource folder holds too little to be worth a campaign, and also keeps
    // the modulo by files.size() below from being a division by zero.
    ASSERT_GE(files.size(), 20u);
    const auto spoils = Spoils();
    const int cases = campaign::Cases(300);
    Tally tally;
    // Filled by prepare and read by judge, which may be called for cases in another order than
    // they were started.
    std::vector<std::string> what(static_cast<std::size_t>(cases));

    auto prepare = [&](int i) {
        // The seed comes from the case number alone, 3 for case 0 and 104732 for case 1, so a
        // failing case repeats whatever ran beside it.
        std::mt19937 rng(static_cast<std::uint32_t>(104729 * i + 3));
        // Goes through the files in turn: with 25 files, cases 0, 25 and 50 all damage the first
        // one, each with its own draw of the damage.
        const fs::path& file = files[static_cast<std::size_t>(i) % files.size()];
        const auto& [name, spoil] =
            spoils[(static_cast<std::size_t>(i) / files.size() + rng()) % spoils.size()];
        what[static_cast<std::size_t>(i)] = file.string() + ", " + name;
        // A folder per case, since several runs are alive at once and must not share resources,
        // saves or output files.
        const fs::path folder = tmp.Path() / ("case" + std::to_string(i));
        fs::create_directories(folder);
        fs::copy(shipped, folder / "resources", fs::copy_options::recursive);
        const fs::path target = folder / "resources" / file;
        // Read and spoiled before the stream below is opened, because trunc empties the file at
        // once.
        const std::string spoiled = spoil(campaign::Slurp(target), rng);
        std::ofstream(target, std::ios::binary | std::ios::trunc) << spoiled;
        fs::create_directories(folder / "data");
        campaign::Run run;
        run.args = {"sim", "--seconds", "3", "--data-dir", (folder / "data").string(), "--json"};
        run.env = {{"ISLAND_RESOURCE_DIR", (folder / "resources").string()}};
        run.outFile = folder / "out.txt";
        run.errFile = folder / "err.txt";
        return run;
    };
    // Sorts one outcome; the order of the tests matters, as exitCode means something only when the
    // run neither crashed nor hung. Coming up with exit 0 is fine even on damaged content, while
    // any other exit has to name the file in its error output.
    auto judge = [&](int i, const campaign::Outcome& o) {
        ++tally.tries;
        const std::string& w = what[static_cast<std::size_t>(i)];
        const fs::path& file = files[static_cast<std::size_t>(i) % files.size()];
        if (o.crashed) {
            ++tally.crashes;
            tally.failures.push_back(
                fmt::format("{}: signal {}: {}", w, o.signal, o.err.substr(0, 2000)));
        } else if (o.hung) {
            ++tally.hangs;
            tally.failures.push_back(w + ": hung");
        } else if (o.exitCode == 0) {
            ++tally.cameUp;
        } else if (o.err.find(file.filename().string()) == std::string::npos) {
            ++tally.silentFailures;
            tally.failures.push_back(fmt::format("{}: exit {} without naming the file: {}", w,
                                                 o.exitCode, o.err.substr(0, 2000)));
        }
        // The error code form does not throw, so a folder that cannot be removed does not end the
        // campaign. Removing each one here keeps full copies of the resources from piling up.
        std::error_code ec;
        fs::remove_all(tmp.Path() / ("case" + std::to_string(i)), ec);
    };
    // Both callbacks run on this thread, between polls of the children, so `tally` and `what` need
    // no lock.
    campaign::RunAll(cases, 4, std::chrono::seconds(60), prepare, judge);

    std::printf(
        "content campaign: %d tries over %zu files, %d crashes, %d hangs, %d failures that do not "
        "name the file, %d came up\n",
        tally.tries, files.size(), tally.crashes, tally.hangs, tally.silentFailures, tally.cameUp);
    EXPECT_EQ(tally.tries, cases);
    EXPECT_EQ(tally.crashes, 0);
    EXPECT_EQ(tally.hangs, 0);
    EXPECT_EQ(tally.silentFailures, 0);
    // Prints at most 20 details to keep the log readable; the counts checked above still cover all
    // the cases.
    for (std::size_t k = 0; k < std::min<std::size_t>(tally.failures.size(), 20); ++k)
        ADD_FAILURE() << tally.failures[k];
}

}  // namespace
