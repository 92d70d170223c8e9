/*
 * Demangles a type's name once per type and keeps the short form.
 */
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace island {

// The simple name of a type, without namespaces: island::TimerUpdate -> "TimerUpdate".
template <class T>
const std::string& TypeNameOf() {
    static const std::string name = [] {
        int status = 0;
        char* d = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string full = status == 0 && d ? d : typeid(T).name();
        std::free(d);
        // Only a "::" ahead of the first '<' counts, so template arguments keep theirs:
        // a::Box<b::C> gives "Box<b::C>".
        const auto lt = full.find('<');
        const auto colon = full.rfind("::", lt);
        return colon == std::string::npos ? full : full.substr(colon + 2);
    }();
    return name;
}

}  // namespace island
