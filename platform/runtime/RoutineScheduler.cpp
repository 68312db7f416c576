/*
 * Keeps started coroutines in a list and resumes each one when the wait it suspended on ends.
 * Start runs the first step at once; later steps come from Resume, called with the pass that just
 * ended, or from ResumeReadyPredicates, and all of them go through Drive. Stopping only sets a
 * flag, because a routine may stop itself or others while the list is being walked, and Prune
 * erases flagged entries later. The current wait lives in the promise of the innermost awaited
 * routine, so it has to be looked up through Leaf.
 */
#include "platform/runtime/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Ref.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Guard.h"
#include "platform/scene/LifecycleHost.h"

namespace platform {

// Held by pointer in the list, so the reference Drive works on stays valid when a step starts
// another routine and the vector grows.
struct RoutineScheduler::Entry {
    uint64_t id = 0;
    Ref<Behaviour> owner;
    std::string name;
    Routine root;
    bool stopped = false;
    bool running = false; // inside a resume: destruction waits until it returns
};

namespace {
// Follows the child links to the routine that really suspended: when a awaits b and b awaits c,
// the handle of c comes back. The handle passed in must be valid.
Routine::Handle Leaf(Routine::Handle h) {
    while (h.promise().child)
        h = h.promise().child;
    return h;
}
} // namespace

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(clock) {}

RoutineScheduler::~RoutineScheduler() = default;

RoutineHandle RoutineScheduler::Start(Behaviour& owner, std::string name, Routine routine) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = ++counter_;
    entry->owner = &owner;
    entry->name = std::move(name);
    entry->root = std::move(routine);
    Entry* raw = entry.get();
    // Listed before the first step runs, so that calls made from that step, such as StopAll,
    // already find it.
    routines_.push_back(std::move(entry));
    RoutineHandle handle{raw->id};
    // The first step runs now, inside the start call.
    Drive(*raw);
    return handle;
}

bool RoutineScheduler::Drive(Entry& e) {
    // Resumes the innermost awaited routine; when it ends, its awaiting parent goes on at once.
    e.running = true;
    Routine::Handle h = Leaf(e.root.handle());
    // Drops the wait that just ended, so it can't be taken for the next one.
    h.promise().wait = RoutineWait{};
    try {
        h.resume();
        // If c ends while b awaits it and a awaits b, b is resumed; if b ends too, the loop goes
        // on to a. It stops at the first routine that suspends again.
        while (h.done()) {
            std::exception_ptr err = h.promise().error;
            Routine::Handle parent = h.promise().parent;
            if (!parent) {
                // A root has no parent to rethrow into, so its error goes to the catch below and
                // ends the routine.
                if (err) std::rethrow_exception(err);
                break;
            }
            parent.promise().child = {};
            parent.promise().wait = RoutineWait{};
            // The parent's await_resume rethrows the child's error into the parent.
            h = parent;
            // The child's last step may have stopped the whole routine; its parent must then not
            // run.
            if (e.stopped) break;
            h.resume();
        }
    } catch (...) {
        Fail(e, std::current_exception());
    }
    e.running = false;
    if (e.root.done()) e.stopped = true;
    if (!e.stopped) {
        // The wait it suspended on begins now.
        RoutineWait& w = Leaf(e.root.handle()).promise().wait;
        // Resume asks for a later frame than this one, so a frame, seconds or condition wait can't
        // end there in the frame it began.
        w.startFrame = clock_.frameCount;
        if (w.kind == RoutineWait::Kind::Seconds) w.until = clock_.time + w.seconds;
    }
    return !e.stopped;
}

void RoutineScheduler::Fail(Entry& e, std::exception_ptr error) {
    ReportFailure(e.owner.get(), ("routine " + (e.name.empty() ? std::string("(unnamed)") : e.name)).c_str(),
                  std::move(error));
    e.stopped = true;
}

bool RoutineScheduler::WaitHolds(Entry& e, const RoutineWait& w) {
    // The condition is part of the routine's step: when it throws, the routine ends as a failing step would;
    // when it stops its own routine, that routine stays stopped though the condition holds.
    try {
        // An empty predicate counts as not holding.
        return w.predicate && w.predicate() && !e.stopped;
    } catch (...) {
        Fail(e, std::current_exception());
        return false;
    }
}

void RoutineScheduler::Resume(RoutineWait::Kind pass) {
    const size_t n = routines_.size(); // routines started now run their first step themselves
    const int frame = clock_.frameCount;
    const double now = clock_.time;
    // Above zero this keeps Prune from erasing, even when a step calls StopAll.
    ++walk_;
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        Entry& e = *routines_[i];
        if (e.stopped || e.running) continue;
        if (!e.owner) {
            e.stopped = true;
            continue;
        }
        const RoutineWait& w = Leaf(e.root.handle()).promise().wait;
        bool ready = false;
        switch (w.kind) {
        case RoutineWait::Kind::Step:
            // No frame check here: a routine can go on at each of several physics steps in one
            // frame.
            ready = pass == RoutineWait::Kind::Step;
            break;
        case RoutineWait::Kind::Seconds:
            // A wait of 0 seconds begun in frame 10 ends in frame 11. The slack absorbs rounding
            // in the summed time.
            ready = pass == RoutineWait::Kind::Seconds && frame > w.startFrame && now + kTimeSlack >= w.until;
            break;
        case RoutineWait::Kind::Frame:
            ready = pass == RoutineWait::Kind::Seconds && frame > w.startFrame;
            break;
        case RoutineWait::Kind::Until:
            ready = pass == RoutineWait::Kind::Seconds && frame > w.startFrame && WaitHolds(e, w);
            break;
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::Child:
            break;
        }
        if (ready) Drive(e);
    }
    --walk_;
    Prune();
}

// Unlike Resume, this has no frame check, so a condition awaited since this same frame can end
// now.
void RoutineScheduler::ResumeReadyPredicates() {
    const size_t n = routines_.size();
    ++walk_;
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        Entry& e = *routines_[i];
        if (e.stopped || e.running || !e.owner) continue;
        const RoutineWait& w = Leaf(e.root.handle()).promise().wait;
        if (w.kind == RoutineWait::Kind::Until && WaitHolds(e, w)) Drive(e);
    }
    --walk_;
    Prune();
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    for (auto& e : routines_)
        if (e->owner.get() == &owner) e->stopped = true;
    Prune();
}

void RoutineScheduler::Prune() {
    // Never while the list is being walked: indices must stay put.
    if (walk_ > 0) return;
    std::erase_if(routines_, [](const auto& r) { return r->stopped && !r->running; });
}

void RoutineScheduler::Clear() {
    routines_.clear();
}

// Only flags the entries; a later Prune erases them. An empty name matches the owner's unnamed
// routines.
void RoutineScheduler::Stop(Behaviour& owner, std::string_view name) {
    for (auto& e : routines_)
        if (e->owner.get() == &owner && e->name == name) e->stopped = true;
}

// The owner must match too, so a handle to another behaviour's routine stops nothing.
void RoutineScheduler::Stop(Behaviour& owner, RoutineHandle handle) {
    for (auto& e : routines_)
        if (e->id == handle.id && e->owner.get() == &owner) e->stopped = true;
}

// An erased routine is no longer found and reads as not running, just like a stopped one.
bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& e : routines_)
        if (e->id == handle.id) return !e->stopped;
    return false;
}

int RoutineScheduler::RunningCount(const Behaviour& owner, std::string_view name) const {
    int n = 0;
    for (const auto& e : routines_)
        if (e->owner.get() == &owner && e->name == name && !e->stopped) ++n;
    return n;
}

} // namespace platform
