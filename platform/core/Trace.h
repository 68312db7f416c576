#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Json = nlohmann::ordered_json;

// One observable event of a run: a log line, an audio call, a service request, a preference write...
// `corvel run` prints them as JSON lines and tests assert on them.
struct TraceEvent {
    int frame = 0;
    std::string kind;
    Json data; // the event's own fields, in insertion order
};

// Process-wide event recorder. Listeners see each event as it happens; only the latest kWindow events
// are kept, so a run of any length holds the same memory. Whoever needs every event listens.
class Trace {
public:
    static constexpr size_t kWindow = 1024;

    static void Emit(std::string_view kind, Json data = Json::object());
    // The latest events, oldest first.
    static const std::deque<TraceEvent>& Events();
    // Kept events of one kind, in order.
    static std::vector<TraceEvent> Of(std::string_view kind);
    // Events emitted since the last Clear, kept or not.
    static uint64_t Emitted();
    static void Clear();
    // Frame number stamped on new events; the frame loop sets it.
    static void SetFrame(int frame);
    static int Frame();
    // Returns an id for RemoveListener. A listener may emit, add and remove listeners.
    static int AddListener(std::function<void(const TraceEvent&)> listener);
    static void RemoveListener(int id);
    // The JSON line `corvel run` prints for an event.
    static Json ToJson(const TraceEvent& e);
};

} // namespace platform
