#pragma once
#include <exception>

namespace platform {

class Component;

// Logs what a callback threw as an error naming the component (or the engine, for none) and the callback.
void ReportFailure(const Component* where, const char* callback, std::exception_ptr error);

// Calls fn, catching what a callback may throw (ReportFailure): the frame goes on.
template <class Fn> void Guard(const Component* where, const char* callback, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        ReportFailure(where, callback, std::current_exception());
    }
}

} // namespace platform
