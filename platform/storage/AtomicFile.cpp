/*
 * Replaces, reads, sets aside and cleans up whole files through POSIX calls, and turns keys into
 * file names. Write takes its steps in a fixed order: fill a temporary, fsync it, close it, rename
 * it over the target, then sync the directory. CopyAside is Read followed by Write, so a copy is
 * never seen half written under its final name. RemoveLeftovers recognises temporaries by the mark
 * and tail length that Write builds them from. Two process-wide counters let tests make these
 * steps fail.
 */
#include "platform/storage/AtomicFile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace platform {
namespace {
// Set by a test's thread, taken by the writer's.
std::atomic<int> g_crashes = 0;
std::atomic<int> g_moveFailures = 0;

// Takes one of the failures still asked for.
bool TakeOne(std::atomic<int>& count) {
    // A failed exchange reloads n, so the loop tests the fresh count again: two threads can't take
    // the same failure, and the count doesn't drop below zero here.
    int n = count.load();
    while (n > 0)
        if (count.compare_exchange_weak(n, n - 1)) return true;
    return false;
}
// The temporary names Write gives: "<name>.tmp-" and six characters.
constexpr std::string_view kTempMark = ".tmp-";
// mkstemp needs these six X's at the end of the name and overwrites them; RemoveLeftovers relies
// on their number.
constexpr std::string_view kTempTail = "XXXXXX";

// Reads errno, so nothing that may change errno can come between the failed call and this one.
std::runtime_error Failure(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered: if 4 of 10 go out, the next round offers 6 from
        // offset 4.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Failure("can't write", path);
        }
        done += static_cast<size_t>(n);
    }
}

void SyncDirectory(const std::filesystem::path& dir) {
    // Makes the rename itself durable; a failure here loses no data, so it is not reported.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
} // namespace

void AtomicFile::Write(const std::string& path, std::string_view bytes) {
    std::filesystem::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    if (ec) throw std::runtime_error("can't make the directory of " + path + ": " + ec.message());
    std::string tmp = path + std::string(kTempMark) + std::string(kTempTail);
    // Afterwards tmp holds the real name. It lies beside the target because rename can't cross
    // file systems.
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) throw Failure("can't create a temporary file for", path);
    try {
        WriteAll(fd, bytes, tmp);
        // Without this, a power loss after the rename could leave the target's name on missing
        // data.
        if (::fsync(fd) != 0) throw Failure("can't flush", tmp);
    } catch (...) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        throw Failure("can't close", tmp);
    }
    // The temporary stays behind, as after a real crash, for RemoveLeftovers to find.
    if (TakeOne(g_crashes)) {
        throw std::runtime_error("simulated crash before renaming " + tmp + " to " + path);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        // unlink may overwrite errno, which Failure still has to report.
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        throw Failure("can't replace", path);
    }
    SyncDirectory(target.parent_path());
}

std::optional<std::string> AtomicFile::Read(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        // Not knowing whether the file exists must not pass for its absence, or a caller could
        // start afresh over good data.
        if (ec) throw std::runtime_error("can't reach " + path + ": " + ec.message());
        return std::nullopt;
    }
    // A directory or a device opens as a stream that reads nothing, which must not pass for an empty file.
    if (!std::filesystem::is_regular_file(path, ec))
        throw std::runtime_error("can't read " + path + ": " + (ec ? ec.message() : "not a regular file"));
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Failure("can't open", path);
    std::string bytes;
    char buf[1 << 14];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int saved = errno;
            ::close(fd);
            errno = saved;
            throw Failure("can't read", path);
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

namespace {
std::string FreeAsideName(const std::string& path, const std::string& suffix) {
    // With suffix "corrupt", "a.json" gives "a.json.corrupt", then "a.json.corrupt-1",
    // "a.json.corrupt-2" and so on.
    std::string to = path + "." + suffix;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(to, ec); ++n)
        to = path + "." + suffix + "-" + std::to_string(n);
    return to;
}
} // namespace

std::string AtomicFile::MoveAside(const std::string& path, const std::string& suffix) {
    std::string to = FreeAsideName(path, suffix);
    std::error_code ec;
    if (TakeOne(g_moveFailures)) {
        ec = std::make_error_code(std::errc::read_only_file_system);
    } else {
        std::filesystem::rename(path, to, ec);
    }
    if (ec) throw std::runtime_error("can't move " + path + " aside: " + ec.message());
    return to;
}

std::string AtomicFile::CopyAside(const std::string& path, const std::string& suffix) {
    auto bytes = Read(path);
    if (!bytes) throw std::runtime_error("can't copy " + path + " aside: it does not exist");
    std::string to = FreeAsideName(path, suffix);
    Write(to, *bytes);
    return to;
}

std::vector<std::string> AtomicFile::RemoveLeftovers(const std::string& path) {
    std::vector<std::string> removed;
    std::filesystem::path target(path);
    const std::string prefix = target.filename().string() + std::string(kTempMark);
    std::error_code ec;
    std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    std::filesystem::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For "a.json", "a.json.tmp-x1Y2z3" matches and "a.json.tmp-x1" doesn't. A directory that
        // can't be opened sets ec, so the loop is skipped and the result is empty.
        if (name.size() != prefix.size() + kTempTail.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::error_code rm;
        if (it->is_regular_file(rm) && std::filesystem::remove(it->path(), rm))
            removed.push_back(it->path().string());
    }
    return removed;
}

void AtomicFile::SimulateCrashBeforeRename(int count) {
    // Sets the count rather than adding to it, so 0 cancels failures still outstanding.
    g_crashes = count;
}

void AtomicFile::SimulateMoveAsideFailure(int count) {
    g_moveFailures = count;
}

// "a/b" becomes "k_a%2fb" and an empty key "k_". '%' is itself escaped, as "%25", so an escape
// can't be confused with the key's own text.
std::string KeyFileName(std::string_view key) {
    static const char* hex = "0123456789abcdef";
    std::string out = "k_";
    for (unsigned char ch : key) {
        if (std::isalnum(ch) || ch == '-' || ch == '_') {
            out += static_cast<char>(ch);
        } else {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    constexpr size_t kMax = 150;
    // The hash covers the whole key, so long keys with the same beginning still get different
    // tails. '~' is escaped in ordinary names, which keeps a shortened name from equalling an
    // unshortened one.
    if (out.size() > kMax) {
        // FNV-1a: the same key gives the same name in every build.
        uint64_t h = 1469598103934665603ull;
        for (unsigned char ch : key)
            h = (h ^ ch) * 1099511628211ull;
        std::string tail = "~";
        for (int i = 15; i >= 0; --i)
            tail += hex[(h >> (i * 4)) & 15];
        // The tail is '~' and 16 digits, 17 characters, which leaves 133 for the head.
        std::string head = out.substr(0, kMax - tail.size());
        // Never cut an escape in half.
        auto pct = head.rfind('%');
        // In a head of 133, a '%' at index 130 has both its digits and stays; at 131 it has lost
        // one and is cut off.
        if (pct != std::string::npos && pct + 3 > head.size()) head.resize(pct);
        out = head + tail;
    }
    return out;
}

} // namespace platform
