/*
 * Walks two JSON trees together and collects lines for the places where they differ. Compare calls
 * itself with a longer path for children present on both sides, and JsonDifferences starts it at
 * the root with an empty path. The lines come in the order of the walk.
 */
#include "support/JsonDiff.h"

#include <algorithm>
#include <cmath>

namespace testing_support {

namespace {

void Compare(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b,
             const std::string& path, std::vector<std::string>& out) {
    // Numbers go before the type check, since 5 and 5.0 have different types in this library.
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        // Up to 1 the margin is a flat 1e-4; at x = 2000 it is 0.2.
        if (std::fabs(x - y) > 1e-4 * std::max(1.0, std::fabs(x)))
            out.push_back(path + ": " + a.dump() + " vs " + b.dump());
        return;
    }
    if (a.type() != b.type() || (!a.is_structured() && a != b)) {
        out.push_back(path + ": " + a.dump() + " vs " + b.dump());
        return;
    }
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key()))
                out.push_back(path + "/" + it.key() + " only in the first");
            else
                Compare(it.value(), b[it.key()], path + "/" + it.key(), out);
        }
        for (auto it = b.begin(); it != b.end(); ++it) {
            if (!a.contains(it.key()))
                out.push_back(path + "/" + it.key() + " only in the second");
        }
    } else if (a.is_array()) {
        // Arrays of unequal length give one line, without comparing their entries.
        if (a.size() != b.size()) {
            out.push_back(path + ": " + std::to_string(a.size()) + " vs " +
                          std::to_string(b.size()) + " entries");
            return;
        }
        for (std::size_t i = 0; i < a.size(); ++i)
            Compare(a[i], b[i], path + "/" + std::to_string(i), out);
    }
}

}  // namespace

std::vector<std::string> JsonDifferences(const nlohmann::ordered_json& a,
                                         const nlohmann::ordered_json& b) {
    std::vector<std::string> out;
    Compare(a, b, "", out);
    return out;
}

}  // namespace testing_support
