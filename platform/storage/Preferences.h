#pragma once
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/runtime/EngineModule.h"

namespace platform {

// The preference store: int, float and text values by key, kept in one file in the user data
// directory. Game code uses the static facade `Preferences`.
class PreferenceStore : public EngineModule {
public:
    using Value = std::variant<int, float, std::string>;

    using Values = std::map<std::string, Value, std::less<>>;

    explicit PreferenceStore(Engine& engine);

    // The file's text and back. Parse throws LoadError naming `file` and the key.
    static Values Parse(const std::string& text, const std::string& file);
    static std::string Text(const Values& values);

    // A missing key, or a key holding another type, reads the default.
    int GetInt(std::string_view key, int fallback) const;
    float GetFloat(std::string_view key, float fallback) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file now when something changed; false when the write failed (logged).
    bool Save();

    const std::string& path() const { return path_; }
    bool dirty() const { return dirty_; }

    // Changes are written at the end of the frame that made them, and when the engine stops.
    void FrameEnd() override;
    void Shutdown() override;

private:
    void Load();
    void Set(std::string_view key, Value value);

    std::string path_;
    Values values_;
    bool dirty_ = false;
    bool failing_ = false; // the last write failed: log again only after a success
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
    static void Save();
    static PreferenceStore& Store();
};

} // namespace platform
