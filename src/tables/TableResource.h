#pragma once

#include <functional>
#include <string_view>

#include "engine/resources/TextAsset.h"

namespace island {

// Where the tables come from: the text resource "refdata/" + name of the
// running engine's packaged resources. The callback runs at once, in the
// same call, with the resource, or with null after "Failed Load_RefData from
// <path>" has been logged (missing file, or no engine running).
class TableResource {
  public:
    static constexpr std::string_view basic_refdata = "refdata/";

    static void Load_RefData(std::string_view name,
                             const std::function<void(const engine::TextAsset*)>& callback);
};

}  // namespace island
