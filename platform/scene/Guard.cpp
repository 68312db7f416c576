/*
 * Turns a caught exception into one logged error, so that the code calling Guard can carry on.
 */
#include "platform/scene/Guard.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"

namespace platform {

void ReportFailure(const Component* where, const char* callback, std::exception_ptr error) {
    std::string what;
    // An exception_ptr can't be inspected directly; rethrowing it gives access to the message.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "unknown error";
    }
    std::string place = where ? where->DisplayName() : std::string("engine");
    Debug::Error(what + " (in " + place + ", " + callback + ")", where);
}

} // namespace platform
