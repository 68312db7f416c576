#pragma once
// A few runs of the game on one device (or a second one) against the scripted game service: each run
// is a fresh engine over the same user data directory, as a restarted process would be. Devices made
// with UseDevice have preferences of their own and share the first device's cloud.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "mobile/DataSyncWatcher.h"
#include "mobile/PlayServiceControl.h"
#include "mobile/SavedGameData.h"
#include "mobile/SyncSavedGameData.h"
#include "platform/core/Event.h"
#include "platform/services/GameService.h"
#include "platform/services/ServiceHub.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/World.h"

namespace mobiletest {

using Status = Zorvik::Services::PlayServiceRequestStatus;

class CloudSync : public ::testing::Test {
protected:
    platform::testing::TempDir temp{"corvel-mobile"};
    const std::string root = temp.path(); // the test's directory: devices, the cloud, project data
    std::string device = "user";          // the device of the next runs: its user data directory under root
    std::string dataRoot;                 // project data for these runs
    std::unique_ptr<platform::testing::World> world;
    std::vector<platform::Subscription> subs;
    int loadedEvents = 0;
    std::vector<Status> loadFailures, writeFailures;

    void SetUp() override {
        std::filesystem::create_directories(root + "/user");
        std::filesystem::create_directories(root + "/data/scenes");
        dataRoot = root + "/data";
        Project("{}");
    }
    void TearDown() override { EndRun(); }

    // The project file of the next runs, with this "config" section.
    void Project(const std::string& config) {
        std::ofstream(dataRoot + "/project.json") << R"({"tags": ["Player"], "config": )" << config << "}";
    }

    void EndRun() {
        subs.clear();
        if (world) world->engine().Shutdown();
        world.reset();
    }

    // A new process on this device. A new device keeps the cloud but has no preferences of its own.
    void NewRun(bool newDevice = false) {
        EndRun();
        if (newDevice)
            for (const auto& e : std::filesystem::directory_iterator(root + "/" + device))
                if (e.path().filename() != "game-service") std::filesystem::remove_all(e.path());
        platform::testing::WorldOptions o;
        o.userDataDir = root + "/" + device;
        o.dataRoot = dataRoot;
        world = std::make_unique<platform::testing::World>(R"({"objects": []})", o);
        loadedEvents = 0;
        loadFailures.clear();
        writeFailures.clear();
        subs.push_back(Zorvik::SyncSavedGameData::OnLoadedData.Subscribe([this] {
            ++loadedEvents;
            Zorvik::SavedGameData::writeRegistry(); // as the title does with an accepted record
        }));
        subs.push_back(Zorvik::SyncSavedGameData::OnFailedToLoadData.Subscribe(
            [this](Status s) { loadFailures.push_back(s); }));
        subs.push_back(Zorvik::SyncSavedGameData::OnFailedToWriteData.Subscribe(
            [this](Status s) { writeFailures.push_back(s); }));
    }

    // The next runs are on device `name`, which has preferences of its own and the same cloud.
    void UseDevice(const std::string& name) {
        EndRun();
        device = name;
        const std::filesystem::path cloud = root + "/user/game-service";
        const std::filesystem::path link = root + "/" + name + "/game-service";
        std::filesystem::create_directories(cloud);
        std::filesystem::create_directories(link.parent_path());
        if (name != "user" && !std::filesystem::exists(link))
            std::filesystem::create_directory_symlink(cloud, link);
    }

    platform::ServiceHub& hub() { return platform::ServiceHub::Get(); }
    void Script(const std::string& what, const std::string& status, int delay = 1, bool never = false) {
        hub().Script("gameService." + what, {status, delay, never});
    }
    int Requests(const std::string& what) {
        int n = 0;
        for (const auto& r : hub().requests())
            if (r.kind == "gameService." + what) ++n;
        return n;
    }

    // The title's start: fill the record from the keys, then load from the cloud.
    void TitleStart() {
        Zorvik::SavedGameData::readRegistry();
        Zorvik::SyncSavedGameData::loadSavedGame();
    }
    bool LoadEnded() const { return loadedEvents + static_cast<int>(loadFailures.size()) > 0; }
    // Steps until the load reports, at most `frames` frames.
    void StepUntilLoadEnds(int frames = 60) {
        for (int i = 0; i < frames && !LoadEnded(); ++i)
            world->Step(1);
    }

    // Progress made in play: the key and the record field, then the flag, as the game's writers do.
    void BankShards(int n) {
        platform::Preferences::SetInt("coinsSaved", n);
        Zorvik::SavedGameData::fields().coinCounter = n;
        Zorvik::DataSyncWatcher::Instance()->shouldSync = true;
    }

    // The cloud copy as the service holds it.
    void PutCloud(const platform::Bytes& record) {
        const std::string path =
            platform::GameService::SavedGamePath(Zorvik::SyncSavedGameData::SAVED_GAME_NAME);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        static const char* d = "0123456789abcdef";
        std::string hex;
        for (uint8_t b : record) {
            hex += d[b >> 4];
            hex += d[b & 15];
        }
        std::ofstream(path)
            << platform::Json{{"version", 1}, {"description", "seeded"}, {"data", hex}}.dump();
    }
    platform::Bytes Cloud() {
        const std::string path =
            platform::GameService::SavedGamePath(Zorvik::SyncSavedGameData::SAVED_GAME_NAME);
        std::ifstream in(path);
        if (!in) return {};
        platform::Json doc = platform::Json::parse(in);
        std::string hex = doc["data"].get<std::string>();
        platform::Bytes out;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        return out;
    }
    static int32_t CoinsIn(const platform::Bytes& record) {
        return record.size() == 79 ? platform::ReadInt32LE(record.data() + 17) : -1;
    }
    // A valid record holding `coins` banked shards.
    static platform::Bytes RecordWithCoins(int32_t coins) {
        platform::Bytes b(79, 0);
        platform::WriteInt32LE(b.data(), 10007);
        platform::WriteInt32LE(b.data() + 17, coins);
        return b;
    }
    bool Unsynced() { return platform::Preferences::GetInt(Zorvik::SyncSavedGameData::UNSYNCED_KEY, 0) == 1; }
};

} // namespace mobiletest
