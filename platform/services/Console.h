#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Result codes of the console services: 0 is success; failures are negative.
namespace ConsoleCode {
constexpr int32_t Ok = 0;
constexpr int32_t Failed = -1;
constexpr int32_t Timeout = -2;
constexpr int32_t AccessDenied = -3;
constexpr int32_t InvalidArgument = -4;
} // namespace ConsoleCode

// Signed-in users: data/project.json config "services.console.users" (a list of int ids; one user, id 1,
// by default).
class ConsoleUsers {
public:
    static void CreateManager(int flags);
    static bool managerCreated();
    static bool anyoneSignedIn();
    static std::vector<int> userIds();
    static void SetUsers(std::vector<int> ids); // the console's sign-in changing (tests, scripts)
};

// Named byte buffers read through a get operation.
class BufferView {
public:
    // Null when the buffer was not found.
    const std::vector<uint8_t>* Find(const std::string& name) const;
    std::map<std::string, std::vector<uint8_t>> buffers;
};

// One user's storage container, kept as one file per buffer under the user data directory.
class StorageContainer {
public:
    int userId() const { return user_; }
    const std::string& name() const { return name_; }
    void Submit(const std::map<std::string, std::vector<uint8_t>>& updates,
                const std::vector<std::string>& deletions,
                std::function<void(bool succeeded, int32_t code)> done);
    void GetBuffers(const std::vector<std::string>& names,
                    std::function<void(bool succeeded, int32_t code, const BufferView& view)> done);
    std::string directory() const;

private:
    friend class ConsoleStorage;
    int user_ = 0;
    std::string name_;
};

class ConsoleStorage {
public:
    static void CreateManager();
    static bool managerCreated();
    static void
    OpenContainer(int userId, const std::string& name, int flags, const std::string& serviceConfigId,
                  std::function<void(std::shared_ptr<StorageContainer>, bool succeeded, int32_t code)> done);
};

enum class PresenceStatus { Started, Completed, Canceled, Error };

class ConsolePresence {
public:
    // data/project.json config "services.console.serviceConfigId".
    static std::string titleServiceConfigId();
    static void Set(int userId, bool activeInTitle, const std::string& serviceConfigId,
                    const std::string& presenceId, std::function<void(PresenceStatus, bool succeeded)> done);
};

} // namespace platform
