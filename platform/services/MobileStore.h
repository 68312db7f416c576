#pragma once
#include <string>

namespace platform {

// The mobile store's expansion file: found in the user data directory under the configured name
// (data/project.json config "services.mobileStore.expansionFile"), or missing. A download request is
// only recorded; nothing is ever fetched.
class MobileStore {
public:
    // The file's path, or "" when it is missing.
    static std::string ExpansionFilePath();
    static bool expansionPresent() { return !ExpansionFilePath().empty(); }
    static void RequestExpansionDownload();
    // Where the file is looked for.
    static std::string ExpectedExpansionPath();
};

} // namespace platform
