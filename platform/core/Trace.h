#pragma once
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

// Process-wide event recorder. Recording is cheap (a vector push) so components that log every frame
// cost little; listeners see each event as it happens.
class Trace {
public:
    static void Emit(std::string_view kind, Json data = Json::object());
    static const std::vector<TraceEvent>& Events();
    // Events of one kind, in order.
    static std::vector<TraceEvent> Of(std::string_view kind);
    static void Clear();
    // Frame number stamped on new events; the frame loop sets it.
    static void SetFrame(int frame);
    static int Frame();
    // Returns an id for RemoveListener.
    static int AddListener(std::function<void(const TraceEvent&)> listener);
    static void RemoveListener(int id);
    // The JSON line `corvel run` prints for an event.
    static Json ToJson(const TraceEvent& e);
};

} // namespace platform
