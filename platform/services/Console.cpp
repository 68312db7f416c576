/*
 * Imitates a console's user, storage and presence services. Requests go through the ServiceHub,
 * and the status string it answers with decides the code given to the caller's callback. File work
 * happens inside that answer, with one directory per user and container and one file per buffer.
 * The storage manager has to exist by the time an open request is answered; the container
 * delivered then takes the submits and reads.
 */
#include "platform/services/Console.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Reflect.h"
#include "platform/services/ServiceHub.h"
#include "platform/storage/AtomicFile.h"

namespace platform {
namespace {

class ConsoleState : public EngineModule {
public:
    explicit ConsoleState(Engine& e) : dir(e.userDataDir() + "/console") {
        const Json& raw = e.project().raw;
        // Each level is tested before it is indexed, because reading a missing key from a const
        // Json is not allowed.
        if (raw.contains("config") && raw["config"].contains("services") &&
            raw["config"]["services"].contains("console") &&
            raw["config"]["services"]["console"].contains("users")) {
            ReadContext ctx;
            ctx.file = e.project().dataRoot + "/project.json";
            ctx.key = "config.services.console.users";
            Codec<std::vector<int>>::Read(users, raw["config"]["services"]["console"]["users"], ctx);
        }
    }
    std::string dir;
    // User 1 is signed in unless the project lists others; an empty list means nobody is.
    std::vector<int> users{1};
    bool usersManager = false;
    // OpenContainer depends on this flag, while usersManager is only reported back.
    bool storageManager = false;
};

[[maybe_unused]] const bool registered = ModuleRegistry::Add(
    {"console", ModuleOrder::Console, [](Engine& e) { return std::make_unique<ConsoleState>(e); }});

ConsoleState& C() {
    auto* c = Engine::Current().module<ConsoleState>();
    if (!c) throw MissingReference("The console services are not part of this build");
    return *c;
}

// Any status not listed here becomes Failed, so a new one needs its own line to be told apart.
int32_t CodeOf(const std::string& status) {
    if (status == "success") return ConsoleCode::Ok;
    if (status == "timeout") return ConsoleCode::Timeout;
    if (status == "authentication") return ConsoleCode::AccessDenied;
    if (status == "badInput") return ConsoleCode::InvalidArgument;
    return ConsoleCode::Failed;
}

} // namespace

// Takes effect at once and is only traced; no ServiceHub answer is awaited.
void ConsoleUsers::CreateManager(int flags) {
    C().usersManager = true;
    Trace::Emit("service.request", Json{{"kind", "console.createUsersManager"}, {"flags", flags}});
}
bool ConsoleUsers::managerCreated() {
    return C().usersManager;
}
bool ConsoleUsers::anyoneSignedIn() {
    return !C().users.empty();
}
std::vector<int> ConsoleUsers::userIds() {
    return C().users;
}
// Replaces the whole list. Requests still waiting are judged by the new one, since the user checks
// run when the answer arrives.
void ConsoleUsers::SetUsers(std::vector<int> ids) {
    C().users = std::move(ids);
}

// The pointer leads into this view's map and is good only while the view lives. GetBuffers passes
// a view local to its callback, so copy the bytes to keep them longer.
const std::vector<uint8_t>* BufferView::Find(const std::string& name) const {
    auto it = buffers.find(name);
    return it == buffers.end() ? nullptr : &it->second;
}

// The user number keeps containers of the same name apart between users.
std::string StorageContainer::directory() const {
    return C().dir + "/user-" + std::to_string(user_) + "/" + KeyFileName(name_);
}

// The lambda holds copies of the directory, updates and deletions, so neither the container nor
// the caller's arguments need to outlive the call.
void StorageContainer::Submit(const std::map<std::string, std::vector<uint8_t>>& updates,
                              const std::vector<std::string>& deletions,
                              std::function<void(bool, int32_t)> done) {
    Json names = Json::array();
    // The request carries only the buffer names; the bytes stay in the lambda.
    for (const auto& [k, v] : updates)
        names.push_back(k);
    std::string dir = directory();
    // The buffers as they are now, as a real submit would send them.
    Json details{{"container", name_}, {"user", user_}, {"buffers", names}, {"deletions", deletions}};
    ServiceHub::Get().Request(
        "console.submit", std::move(details), [dir, updates, deletions, done](const std::string& s) {
            int32_t code = CodeOf(s);
            if (code == ConsoleCode::Ok) {
                try {
                    // Files are written one at a time, so a failure partway reports Failed but
                    // leaves the earlier ones in place. Deletions follow the writes: a name in
                    // both lists ends up deleted.
                    for (const auto& [k, v] : updates)
                        AtomicFile::Write(dir + "/" + KeyFileName(k), std::string(v.begin(), v.end()));
                    for (const auto& k : deletions)
                        std::filesystem::remove(dir + "/" + KeyFileName(k));
                } catch (const std::exception& e) {
                    Debug::Error(std::string("Console storage not written: ") + e.what());
                    code = ConsoleCode::Failed;
                }
            }
            if (done) done(code == ConsoleCode::Ok, code);
        });
}

// A name without a file is left out of the view and the call still succeeds, so callers have to
// check each Find for null.
void StorageContainer::GetBuffers(const std::vector<std::string>& names,
                                  std::function<void(bool, int32_t, const BufferView&)> done) {
    std::string dir = directory();
    Json details{{"container", name_}, {"user", user_}, {"buffers", names}};
    ServiceHub::Get().Request("console.get", std::move(details), [dir, names, done](const std::string& s) {
        int32_t code = CodeOf(s);
        BufferView view;
        if (code == ConsoleCode::Ok) {
            try {
                for (const auto& n : names)
                    if (auto bytes = AtomicFile::Read(dir + "/" + KeyFileName(n)))
                        view.buffers[n] = std::vector<uint8_t>(bytes->begin(), bytes->end());
            } catch (const std::exception& e) {
                Debug::Error(std::string("Console storage unreadable: ") + e.what());
                code = ConsoleCode::Failed;
                // Drops what was read before the error, so a failure doesn't deliver half of the
                // buffers.
                view.buffers.clear();
            }
        }
        if (done) done(code == ConsoleCode::Ok, code, view);
    });
}

void ConsoleStorage::CreateManager() {
    C().storageManager = true;
    Trace::Emit("service.request", Json{{"kind", "console.createStorageManager"}});
}
bool ConsoleStorage::managerCreated() {
    return C().storageManager;
}

// Creates no directory and touches no file. The flags and serviceConfigId go into the request
// details and have no part in the checks below.
void ConsoleStorage::OpenContainer(
    int userId, const std::string& name, int flags, const std::string& serviceConfigId,
    std::function<void(std::shared_ptr<StorageContainer>, bool, int32_t)> done) {
    Json details{
        {"container", name}, {"user", userId}, {"flags", flags}, {"serviceConfigId", serviceConfigId}};
    ServiceHub::Get().Request(
        "console.openStorage", std::move(details), [userId, name, done](const std::string& s) {
            int32_t code = CodeOf(s);
            // Looked up when the answer arrives, so a manager created or a user signed in after
            // the call still counts.
            auto& c = C();
            // Only a signed-in user has storage, and only once the manager exists.
            if (code == ConsoleCode::Ok && !c.storageManager) code = ConsoleCode::Failed;
            // Tested after the manager, so a call lacking both reports Failed, not AccessDenied.
            if (code == ConsoleCode::Ok && std::find(c.users.begin(), c.users.end(), userId) == c.users.end())
                code = ConsoleCode::AccessDenied;
            std::shared_ptr<StorageContainer> container;
            if (code == ConsoleCode::Ok) {
                // Each success makes a new object; two opens with the same user and name share one
                // directory. On failure the callback gets a null pointer.
                container = std::make_shared<StorageContainer>();
                container->user_ = userId;
                container->name_ = name;
            }
            if (done) done(container, code == ConsoleCode::Ok, code);
        });
}

std::string ConsolePresence::titleServiceConfigId() {
    return Engine::Current().project().Config("services.console.serviceConfigId", "");
}

// Nothing is stored here: the presence goes out with the request and the outcome reaches only the
// callback.
void ConsolePresence::Set(int userId, bool activeInTitle, const std::string& serviceConfigId,
                          const std::string& presenceId, std::function<void(PresenceStatus, bool)> done) {
    Json details{{"user", userId},
                 {"active", activeInTitle},
                 {"serviceConfigId", serviceConfigId},
                 {"presence", presenceId}};
    ServiceHub::Get().Request("console.presence", std::move(details), [userId, done](const std::string& s) {
        auto& users = C().users;
        bool known = std::find(users.begin(), users.end(), userId) != users.end();
        PresenceStatus st = PresenceStatus::Error;
        // Success for a user who isn't signed in stays Error. A timeout gives Canceled whether or
        // not the user is known.
        if (s == "success" && known)
            st = PresenceStatus::Completed;
        else if (s == "timeout")
            st = PresenceStatus::Canceled;
        if (done) done(st, st == PresenceStatus::Completed);
    });
}

} // namespace platform
