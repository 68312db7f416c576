#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/runtime/EngineModule.h"

namespace platform {

// The preference store: int, float and text values by key, kept in one file in the user data
// directory. Game code uses the static facade `Preferences`.
class PreferenceStore : public EngineModule {
public:
    using Value = std::variant<int, float, std::string>;

    using Values = std::map<std::string, Value, std::less<>>;

    explicit PreferenceStore(Engine& engine);

    // The file's text and back. Parse throws LoadError naming `file` when the file as a whole is unusable;
    // an entry unusable on its own is left out and its reason (naming the file and key) added to
    // `badEntries`.
    static Values Parse(const std::string& text, const std::string& file,
                        std::vector<std::string>& badEntries);
    static std::string Text(const Values& values);

    // A missing key, or a key holding another type, reads the default.
    int GetInt(std::string_view key, int fallback) const;
    float GetFloat(std::string_view key, float fallback) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    void SetInt(std::string_view key, int value);
    // A non-finite value is refused with a warning; the key keeps what it held.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file now when something changed and waits for it; false when the write failed (logged).
    bool Save();
    // Waits for the writes under way (they run on the background writer) and reports those that failed;
    // false when values are left unwritten (the last write failed, or a change came after it started).
    bool Flush();

    const std::string& path() const { return path_; }
    // What was wrong with the file at start (each naming the file, the fault and where the original was
    // kept); empty when it loaded whole. Also logged: a warning per bad entry, an error for a lost file.
    const std::vector<std::string>& loadProblems() const { return problems_; }
    bool dirty() const { return dirty_; }

    // Changes are written at the end of the frame that made them, off the frame (a failure is reported
    // at a later frame end), and when the engine stops, which waits for them. A write still waiting last
    // in the writer's queue takes later changes into itself, so a slow disk never piles up whole files.
    void FrameEnd() override;
    void Shutdown() override;
    ~PreferenceStore() override;

private:
    // What the background writes came to, handed over to the main thread.
    // A write posted to the writer: what it will write, until it starts.
    struct PendingWrite {
        std::mutex mutex;
        std::string text;
        uint64_t number = 0;
        bool started = false;
    };
    struct Outcomes {
        std::mutex mutex;
        std::vector<std::pair<uint64_t, std::string>> done; // write number, error ("" when written)
    };
    void Load();
    void Set(std::string_view key, Value value);
    // Starts writing the current values when something changed; false when they can't be written.
    bool StartWrite();
    // Reports the writes that finished; a failed last write leaves the values to write again.
    void TakeOutcomes();

    std::string path_;
    Values values_;
    bool dirty_ = false;        // changed since the last write was started
    uint64_t writes_ = 0;       // writes started
    uint64_t writerTicket_ = 0; // the last one's place in the writer's queue
    std::shared_ptr<Outcomes> outcomes_ = std::make_shared<Outcomes>();
    std::shared_ptr<PendingWrite> pending_; // the last write posted
    bool failing_ = false;                  // the last write failed: log again only after a success
    bool keepOriginal_ = false;             // the file could not be read or kept aside: never write over it
    std::vector<std::string> problems_;
};

// Static facade over the current engine's store.
class Preferences {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.f);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // False when the write failed (logged).
    static bool Save();
    static PreferenceStore& Store();
};

} // namespace platform
