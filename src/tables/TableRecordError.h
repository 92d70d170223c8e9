#pragma once

#include <stdexcept>
#include <string>

namespace island {

// A row that cannot become a record: its key is missing or names no member
// of the key's enumeration, or a list cell holds a value of the wrong form.
// The table loader catches it, logs it and skips the row; it never leaves
// the loader.
class TableRecordError : public std::runtime_error {
  public:
    explicit TableRecordError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace island
