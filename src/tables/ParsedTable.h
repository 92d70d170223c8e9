#pragma once

#include <string>

#include "tables/OrderedMap.h"

namespace island {

// One row of a table: column name -> cell text, in column order.
using TableRow = OrderedMap<std::string, std::string>;
// A whole table: row key (the row's first cell as written) -> row, in line order.
using ParsedTable = OrderedMap<std::string, TableRow>;

}  // namespace island
