#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// Where two JSON documents (state reports, say) differ, one line each:
// "/path: first vs second". Numbers count as equal within a relative 1e-4
// (floats that took another route to the same value).
std::vector<std::string> JsonDifferences(const nlohmann::ordered_json& a,
                                         const nlohmann::ordered_json& b);

}  // namespace testing_support
