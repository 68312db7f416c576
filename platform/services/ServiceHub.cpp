/*
 * Turns service requests into scripted answers that arrive in a later frame. Script checks a whole
 * JSON script with Validate and stores one outcome per kind in outcomes_; Request looks that
 * outcome up, logs the call and puts the callback in pending_, and FrameBegin takes out the
 * entries that have come due and runs them. Status and due frame are fixed when the request is
 * made, so a script change touches later requests only.
 */
#include "platform/services/ServiceHub.h"

#include <algorithm>

#include "platform/core/JsonRead.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/InputScript.h"
#include "platform/scene/Reflect.h"

namespace platform {
namespace {

[[maybe_unused]] const bool registered = ModuleRegistry::Add(
    {"services", ModuleOrder::Services, [](Engine& e) { return std::make_unique<ServiceHub>(e); }});

const char* kStatuses[] = {"success", "timeout", "internal", "authentication", "badInput", "failure"};

std::string CheckOne(const Json& o) {
    if (!o.is_object()) return "expected {\"status\", \"delay\", \"never\", \"closedHandle\"}";
    for (auto it = o.begin(); it != o.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        if (k == "status") {
            if (!v.is_string() || std::find(std::begin(kStatuses), std::end(kStatuses),
                                            v.get<std::string>()) == std::end(kStatuses))
                return "status is one of success, timeout, internal, authentication, badInput, failure";
        } else if (k == "delay") {
            // Script dereferences the same conversion unchecked, so a value that doesn't convert
            // must be refused here. 1 and 1000000 pass, 0 and 1000001 don't.
            std::optional<int> delay = v.is_number_integer() ? NumberAs<int>(v) : std::nullopt;
            if (!delay || *delay < 1 || *delay > 1000000)
                return "delay is a whole number of frames, at least 1";
        } else if (k == "never" || k == "closedHandle") {
            if (!v.is_boolean()) return k + " is true or false";
        } else {
            // A misspelt key is reported, as it would otherwise leave the default in force
            // unnoticed.
            return "unknown key \"" + k + "\"";
        }
    }
    return "";
}

// {"frame": n, "services": {...}}: changes the scripted outcomes from that frame on.
[[maybe_unused]] const bool action = InputScript::RegisterAction(
    {"services", [](const Json& e) { return ServiceHub::Validate(e["services"]); },
     [](const Json& e) { ServiceHub::Get().Script(e["services"], "input script"); }});

} // namespace

ServiceHub::ServiceHub(Engine& engine) : engine_(engine) {}

ServiceHub& ServiceHub::Get() {
    auto* h = Engine::Current().module<ServiceHub>();
    if (!h) throw MissingReference("The platform services are not part of this build");
    return *h;
}

std::string ServiceHub::Validate(const Json& outcomes) {
    if (!outcomes.is_object()) return "expected an object of request kind to outcome";
    for (auto it = outcomes.begin(); it != outcomes.end(); ++it)
        if (std::string why = CheckOne(it.value()); !why.empty()) return it.key() + ": " + why;
    return "";
}

void ServiceHub::Script(const std::string& kind, ServiceOutcome outcome) {
    // A delay of 0 or less becomes 1, so that no answer falls due in the frame of its request.
    outcome.delay = std::max(1, outcome.delay);
    outcomes_[kind] = std::move(outcome);
}

void ServiceHub::Script(const Json& outcomes, const std::string& where) {
    // Everything is checked before the first kind is stored: a bad script throws with outcomes_
    // unchanged.
    if (std::string why = Validate(outcomes); !why.empty()) throw LoadError(where + ": services: " + why);
    for (auto it = outcomes.begin(); it != outcomes.end(); ++it) {
        // Starts from the defaults, not from the kind's earlier outcome: {"delay": 3} after a
        // scripted timeout means success after 3 frames. Kinds the script doesn't name keep
        // theirs.
        ServiceOutcome o;
        const Json& v = it.value();
        if (v.contains("status")) o.status = v["status"].get<std::string>();
        if (v.contains("delay")) o.delay = *NumberAs<int>(v["delay"]);
        if (v.contains("never")) o.never = v["never"].get<bool>();
        if (v.contains("closedHandle")) o.closedHandle = v["closedHandle"].get<bool>();
        Script(it.key(), o);
    }
}

ServiceOutcome ServiceHub::OutcomeOf(const std::string& kind) const {
    auto it = outcomes_.find(kind);
    return it == outcomes_.end() ? ServiceOutcome{} : it->second;
}

void ServiceHub::Request(const std::string& kind, Json details,
                         std::function<void(const std::string& status)> deliver) {
    const int frame = engine_.time().frameCount;
    ServiceOutcome o = OutcomeOf(kind);
    Json ev = Json::object();
    ev["kind"] = kind;
    for (auto it = details.begin(); it != details.end(); ++it)
        ev[it.key()] = it.value();
    Trace::Emit("service.request", std::move(ev));
    requests_.push_back({frame, kind, std::move(details)});
    // Recorded and traced by now, but the callback is dropped and pendingCount doesn't grow.
    if (o.never) return;
    // A request in frame 10 with delay 3 falls due in frame 13; the counter keeps the order of
    // requests that share a due frame.
    pending_.push_back({frame + o.delay, ++counter_, kind, o.status, std::move(deliver)});
}

void ServiceHub::FrameBegin() {
    const int frame = engine_.time().frameCount;
    // Due entries leave pending_ before the callbacks run, because a callback may call Request,
    // whose push_back could invalidate an iterator still walking pending_.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->dueFrame <= frame) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.dueFrame != b.dueFrame ? a.dueFrame < b.dueFrame : a.order < b.order;
    });
    for (Pending& p : due) {
        Trace::Emit("service.result", Json{{"kind", p.kind}, {"status", p.status}});
        Engine::Guard(nullptr, "service result", [&] { p.deliver(p.status); });
    }
}

} // namespace platform
