#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/runtime/EngineModule.h"

namespace platform {

class Engine;

// How the stand-ins answer one kind of request ("gameService.signIn", "console.openStorage", ...).
struct ServiceOutcome {
    // "success", "timeout", "internal", "authentication", "badInput" or "failure" (any other error).
    std::string status = "success";
    int delay = 1;      // frames after the request's frame; at least 1
    bool never = false; // the request is never answered
    // Saved-game opens only: a success hands back a handle that is closed already, as a service does
    // whose saved game was closed under it.
    bool closedHandle = false;
};

// The one place where the service stand-ins queue their answers: every request is recorded and traced,
// and its result is delivered at the start of a later frame on the main thread, never inside the
// request. Tests and `corvel run` scripts choose the outcome per request kind.
class ServiceHub : public EngineModule {
public:
    explicit ServiceHub(Engine& engine);
    static ServiceHub& Get();

    void Script(const std::string& kind, ServiceOutcome outcome);
    // {"<kind>": {"status": "timeout", "delay": 3, "never": false, "closedHandle": false}, ...}; throws
    // LoadError naming `where`.
    void Script(const Json& outcomes, const std::string& where);
    ServiceOutcome OutcomeOf(const std::string& kind) const;
    // Returns "" when the text is a valid script, else the reason.
    static std::string Validate(const Json& outcomes);

    // Records the request and queues `deliver(status)` per the kind's outcome.
    void Request(const std::string& kind, Json details,
                 std::function<void(const std::string& status)> deliver);

    struct Record {
        int frame;
        std::string kind;
        Json details;
    };
    const std::vector<Record>& requests() const { return requests_; }
    size_t pendingCount() const { return pending_.size(); }

    void FrameBegin() override;

private:
    struct Pending {
        int dueFrame;
        uint64_t order;
        std::string kind;
        std::string status;
        std::function<void(const std::string&)> deliver;
    };
    Engine& engine_;
    std::map<std::string, ServiceOutcome> outcomes_;
    std::vector<Record> requests_;
    std::vector<Pending> pending_;
    uint64_t counter_ = 0;
};

} // namespace platform
