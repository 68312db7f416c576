#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Whole-file writes that a crash can't leave half done: the bytes go to a temporary file beside the
// target, are flushed to the disk, and the temporary is renamed over the target.
class AtomicFile {
public:
    // Creates missing parent directories. Throws std::runtime_error naming the file; the old file (if
    // any) is then unchanged.
    static void Write(const std::string& path, std::string_view bytes);
    // The file's bytes, or nothing when it does not exist. Throws std::runtime_error when it exists but
    // can't be read, or is not a regular file.
    static std::optional<std::string> Read(const std::string& path);
    // Moves a file aside to "<path>.<suffix>" (or "<path>.<suffix>-N" when taken); returns the new path.
    static std::string MoveAside(const std::string& path, const std::string& suffix);
    // Like MoveAside, but leaves the file where it is and keeps a copy aside.
    static std::string CopyAside(const std::string& path, const std::string& suffix);
    // Removes the temporary files that interrupted writes of `path` left beside it; returns their paths.
    // Call it only while nothing else writes `path`.
    static std::vector<std::string> RemoveLeftovers(const std::string& path);

    // Test hook: the next `count` writes stop after the temporary file is complete and before the
    // rename, as a crash would, and throw.
    static void SimulateCrashBeforeRename(int count);
    // Test hook: the next `count` MoveAside calls fail as on a read-only directory.
    static void SimulateMoveAsideFailure(int count);
};

// A file name built from a key (a saved game's or a buffer's name): letters, digits, '-' and '_' stay,
// everything else is escaped, so no key can name a path or climb out of its directory. Long keys are
// shortened with a stable hash.
std::string KeyFileName(std::string_view key);

} // namespace platform
