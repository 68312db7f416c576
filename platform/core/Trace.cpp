#include "platform/core/Trace.h"

#include <map>

namespace platform {
namespace {
struct TraceState {
    std::vector<TraceEvent> events;
    int frame = 0;
    int nextListener = 1;
    std::map<int, std::function<void(const TraceEvent&)>> listeners;
};
TraceState& State() {
    static TraceState s;
    return s;
}
} // namespace

void Trace::Emit(std::string_view kind, Json data) {
    auto& s = State();
    s.events.push_back(TraceEvent{s.frame, std::string(kind), std::move(data)});
    if (s.listeners.empty()) return;
    const TraceEvent ev = s.events.back(); // listeners may emit in turn
    for (auto& [id, fn] : s.listeners)
        fn(ev);
}

const std::vector<TraceEvent>& Trace::Events() {
    return State().events;
}

std::vector<TraceEvent> Trace::Of(std::string_view kind) {
    std::vector<TraceEvent> out;
    for (const auto& e : State().events)
        if (e.kind == kind) out.push_back(e);
    return out;
}

void Trace::Clear() {
    State().events.clear();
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
    s.listeners.emplace(id, std::move(listener));
    return id;
}

void Trace::RemoveListener(int id) {
    State().listeners.erase(id);
}

Json Trace::ToJson(const TraceEvent& e) {
    Json j = Json::object();
    j["frame"] = e.frame;
    j["event"] = e.kind;
    if (e.data.is_object())
        for (auto it = e.data.begin(); it != e.data.end(); ++it)
            j[it.key()] = it.value();
    return j;
}

} // namespace platform
