/*
 * Logs a handler that threw, with its component's type, the hook, the object's name and the error
 * text.
 */
#include "engine/ui/ExecuteEvents.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/log/Log.h"

namespace engine {

void ExecuteEvents::Report(const Component& c, const char* hook, const char* what) {
    int status = 0;
    // The demangled name is malloc'd, so it is copied and then freed; if demangling fails, the raw
    // name is logged.
    char* d = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    const std::string type = status == 0 && d ? d : typeid(c).name();
    std::free(d);
    Log::ErrorF("{}.{} failed on \"{}\": {}", type, hook, c.gameObject().Name(), what);
}

}  // namespace engine
