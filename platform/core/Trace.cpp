/*
 * Records events in a bounded queue and hands each new one to the registered listeners. Everything
 * works on one static state built on first use. Emit stamps the current frame, stores the event,
 * trims the queue and only then notifies, so a listener already finds the event in the window.
 * Nothing here locks.
 */
#include "platform/core/Trace.h"

#include <map>
#include <memory>

namespace platform {
namespace {
struct TraceState {
    std::deque<TraceEvent> events;
    uint64_t emitted = 0;
    int frame = 0;
    int nextListener = 1;
    // Ids only grow, so map order is registration order. The shared pointer lets a callback
    // outlive its own removal while it runs.
    std::map<int, std::shared_ptr<std::function<void(const TraceEvent&)>>> listeners;
};
TraceState& State() {
    static TraceState s;
    return s;
}
} // namespace

void Trace::Emit(std::string_view kind, Json data) {
    auto& s = State();
    s.events.push_back(TraceEvent{s.frame, std::string(kind), std::move(data)});
    ++s.emitted;
    if (s.events.size() > kWindow) s.events.pop_front();
    if (s.listeners.empty()) return;
    const TraceEvent ev = s.events.back(); // listeners may emit in turn
    // Walk by id: a listener may remove itself or others, or add new ones (those see the next event).
    const int end = s.nextListener;
    for (auto it = s.listeners.begin(); it != s.listeners.end() && it->first < end;) {
        const int id = it->first;
        auto fn = it->second; // the listener may remove itself while it runs
        (*fn)(ev);
        // The callback may have erased the node the iterator stood on, so the next one is looked
        // up by id.
        it = s.listeners.upper_bound(id);
    }
}

const std::deque<TraceEvent>& Trace::Events() {
    return State().events;
}

std::vector<TraceEvent> Trace::Of(std::string_view kind) {
    std::vector<TraceEvent> out;
    for (const auto& e : State().events)
        if (e.kind == kind) out.push_back(e);
    return out;
}

uint64_t Trace::Emitted() {
    return State().emitted;
}

// Restarts the window and the count; the frame number and the listeners stay.
void Trace::Clear() {
    State().events.clear();
    State().emitted = 0;
}
void Trace::SetFrame(int frame) {
    State().frame = frame;
}
int Trace::Frame() {
    return State().frame;
}

int Trace::AddListener(std::function<void(const TraceEvent&)> listener) {
    auto& s = State();
    int id = s.nextListener++;
    s.listeners.emplace(id, std::make_shared<std::function<void(const TraceEvent&)>>(std::move(listener)));
    return id;
}

void Trace::RemoveListener(int id) {
    State().listeners.erase(id);
}

Json Trace::ToJson(const TraceEvent& e) {
    Json j = Json::object();
    j["frame"] = e.frame;
    j["event"] = e.kind;
    // Data that is not an object is left out. Its fields land beside "frame" and "event", so a
    // field of the same name replaces the stamped value.
    if (e.data.is_object())
        for (auto it = e.data.begin(); it != e.data.end(); ++it)
            j[it.key()] = it.value();
    return j;
}

} // namespace platform
