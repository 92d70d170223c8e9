// libFuzzer entry for the table loader and the record classes:
//   cmake --preset fuzz && cmake --build --preset fuzz
//   build/fuzz/tests/fuzz/tables_fuzzer -dict=tests/fuzz/tables.dict CORPUS_DIR
// Any crash, sanitizer report or broken invariant stops the run with the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log/Log.h"
#include "src/tables/TableInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!island::testing_tables::RunTableInput(text))
        __builtin_trap();
    // The log's memory of recent lines is full after a few inputs and then
    // costs more than the loading: keep it short.
    engine::Log::ClearMemory();
    return 0;
}
