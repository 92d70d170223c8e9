// Cost of the shared text builders: save keys, and the money text shown on
// every resource counter.
#include <benchmark/benchmark.h>

#include "core/UtilityText.h"

namespace island {

enum class BenchGuideId { ClickBuildBtn, ClickUpgradeBtn, ClickUpgradeSpeed };
// An explicit specialization has to be declared before the first use that would instantiate it, so
// it stands ahead of the benchmarks and in the namespace of the primary template.
template <>
struct EnumNames<BenchGuideId> {
    static constexpr std::string_view typeName = "BenchGuideId";
    // The array's length and element type are deduced from the pairs, so a new enumerator needs
    // its own pair here. The explicit string_view keeps the deduced type from becoming a pointer
    // to char.
    static constexpr std::array values{
        std::pair{BenchGuideId::ClickBuildBtn, std::string_view{"ClickBuildBtn"}},
        std::pair{BenchGuideId::ClickUpgradeBtn, std::string_view{"ClickUpgradeBtn"}},
        std::pair{BenchGuideId::ClickUpgradeSpeed, std::string_view{"ClickUpgradeSpeed"}}};
};

namespace {

void BM_FormatKeyWithEnum(benchmark::State& state) {
    for (auto _ : state) {
        // The enumerator goes in by name, giving "GuideStateKey_idClickUpgradeSpeed". The string
        // is built and destroyed within each pass, so both are timed.
        std::string key =
            Utility::Text::Format("GuideStateKey_id{0}", BenchGuideId::ClickUpgradeSpeed);
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_FormatKeyWithEnum);

void BM_FormatKeyWithTwoInts(benchmark::State& state) {
    int id = 0;
    for (auto _ : state) {
        // The increment comes before the mask, so ids run 1 to 63, then 0, then 1 again, and stay
        // at one or two digits however long the run.
        std::string key = Utility::Text::Format("UnlockState_world{0}_id{1}", 3, ++id & 63);
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_FormatKeyWithTwoInts);

void BM_FormatOneDecimal(benchmark::State& state) {
    double value = 1.2345;
    for (auto _ : state) {
        std::string text = Utility::Text::Format("{0:F1}", value);
        benchmark::DoNotOptimize(text);
        // The small step changes the input on every pass, while the shown decimal moves only about
        // once in a hundred.
        value += 0.001;
    }
}
BENCHMARK(BM_FormatOneDecimal);

// For scale: fmt alone building the same key.
void BM_FmtBaselineTwoInts(benchmark::State& state) {
    int id = 0;
    for (auto _ : state) {
        // The pattern and arguments must stay the same as in BM_FormatKeyWithTwoInts, or the two
        // figures can't be compared.
        std::string key = fmt::format("UnlockState_world{0}_id{1}", 3, ++id & 63);
        benchmark::DoNotOptimize(key);
    }
}
BENCHMARK(BM_FmtBaselineTwoInts);

}  // namespace
}  // namespace island

BENCHMARK_MAIN();
