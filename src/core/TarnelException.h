#pragma once

#include <stdexcept>
#include <string>

namespace island {

// The framework's exception for programming errors (a null format pattern, a
// null type name, a save key claimed twice). It is raised and not caught: the
// message says what the caller got wrong.
class TarnelException : public std::runtime_error {
  public:
    explicit TarnelException(const std::string& message) : std::runtime_error(message) {}
    explicit TarnelException(const char* message) : std::runtime_error(message) {}
};

}  // namespace island
