/*
 * Turns a failed handle dereference into a MissingReference whose message carries the bare name of
 * the target type.
 */
#include "platform/core/Ref.h"

#include <cstdlib>
#include <cxxabi.h>

namespace platform {

void ThrowMissingReference(const char* typeName) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeName;
    std::free(demangled);
    // Keeps what follows the last "::", so platform::Camera reads as Camera.
    auto pos = name.rfind("::");
    if (pos != std::string::npos) name = name.substr(pos + 2);
    throw MissingReference("The " + name + " reference is missing or has been destroyed");
}

} // namespace platform
