/*
 * Runs the challenge as a few flags, polled each update from two trigger latches and the blackout
 * check, which counts only while armed.
 */
#include "hero/withoutdying.h"

#include "world/triggerEnter.h"

PLATFORM_REGISTER(withoutdying, platform::Behaviour,
                  FIELDS(inTrigger, outTrigger, hot, success, failed, player), METHODS(start))

void withoutdying::OnStart() {
    player = GameObject::Find("Player");
    if (inTrigger) entry_ = inTrigger->GetComponent<triggerEnter>();
    if (outTrigger) exit_ = outTrigger->GetComponent<triggerEnter>();
}

void withoutdying::start() {
    if (failed) return;
    hot = true;
    success = false;
    SetEnabled(true);
}

// Also true before the challenge is armed or decided.
bool withoutdying::didNotDie() const {
    return !failed || success;
}

void withoutdying::OnUpdate() {
    if (entry_ && entry_->entered && !failed) hot = true;
    if (!hot) return;
    if (reset_.noOneCanSee()) {
        hot = false;
        if (!success) {
            failed = true;
            SetEnabled(false);
        }
    }
    // Tested after the blackout, so reaching the exit in the same update turns that failure into a
    // win.
    if (exit_ && exit_->entered) {
        hot = false;
        success = true;
        failed = false;
        SetEnabled(false);
    }
}
