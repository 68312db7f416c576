/*
 * Makes a uniquely named directory on construction and deletes it with its contents on
 * destruction.
 */
#include "platform/testing/TempDir.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace platform::testing {

TempDir::TempDir(std::string_view prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so tmpl holds the real path afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("can't make a temporary directory from " + tmpl);
    path_ = tmpl;
}

TempDir::~TempDir() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::operator/(std::string_view relative) const {
    return (std::filesystem::path(path_) / relative).string();
}

} // namespace platform::testing
