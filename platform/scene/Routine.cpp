/*
 * Links an awaited routine to its awaiter, and gives control straight back when the child ends in
 * its first step.
 */
#include "platform/scene/Routine.h"

namespace platform {

bool Routine::Awaiter::await_suspend(Handle parent) {
    if (!child) return false;
    child.promise().parent = parent;
    parent.promise().child = child;
    parent.promise().wait.kind = RoutineWait::Kind::Child;
    child.resume(); // the awaited routine's first step runs now
    if (child.done()) {
        parent.promise().child = {};
        parent.promise().wait = RoutineWait{};
        return false;
    }
    // The awaiter stays suspended until whoever resumes routines sees the child end.
    return true;
}

void Routine::Awaiter::await_resume() {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

} // namespace platform
