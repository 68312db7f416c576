#pragma once
#include <string>
#include <string_view>

namespace platform::testing {

// A new, empty directory under the system's temporary directory, removed with all it holds when this
// goes, however the test ended. Throws std::runtime_error when none can be made.
class TempDir {
public:
    // The directory's name starts with `prefix`; the rest is unique.
    explicit TempDir(std::string_view prefix = "corvel-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // A path inside it.
    std::string operator/(std::string_view relative) const;

private:
    std::string path_;
};

} // namespace platform::testing
