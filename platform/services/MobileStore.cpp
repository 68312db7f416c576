/*
 * Works out where the expansion file belongs under the user data directory, reports whether it is
 * there, and passes download requests to the ServiceHub without acting on the answer.
 */
#include "platform/services/MobileStore.h"

#include <filesystem>

#include "platform/core/Trace.h"
#include "platform/runtime/Engine.h"
#include "platform/services/ServiceHub.h"
#include "platform/storage/AtomicFile.h"

namespace platform {

std::string MobileStore::ExpectedExpansionPath() {
    Engine& e = Engine::Current();
    std::string name = e.project().Config("services.mobileStore.expansionFile", "expansion.dat");
    // A configured name is still only a name, never a path.
    return e.userDataDir() + "/expansion/" + KeyFileName(name);
}

std::string MobileStore::ExpansionFilePath() {
    std::string p = ExpectedExpansionPath();
    // With an error code the test returns false instead of throwing, so a failed lookup counts as
    // missing, as does a directory at that path.
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) ? p : std::string();
}

void MobileStore::RequestExpansionDownload() {
    ServiceHub::Get().Request("mobileStore.download", Json{{"file", ExpectedExpansionPath()}},
                              [](const std::string&) {});
}

} // namespace platform
