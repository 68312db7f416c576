// Analytics events, and application control: quit, URL opening, background notices, platform kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Prelude.h"
#include "platform/runtime/InputScript.h"
#include "platform/services/Analytics.h"
#include "platform/services/Application.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/World.h"

using platform::Analytics;
using platform::Application;
using platform::testing::World;
using platform::testing::WorldOptions;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

TEST(Analytics, EventsKeepTheirValueTypesAndAppendAcrossRuns) {
    const platform::testing::TempDir dir("corvel-an");
    WorldOptions o;
    o.userDataDir = dir.path();
    {
        World w(o);
        EXPECT_EQ(
            Analytics::CustomEvent("GameOver", {{"cause", std::string("fall")}, {"deaths", 3}, {"x", 1.5f}}),
            Analytics::Result::Ok);
        auto ev = w.Events("analytics");
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].data["name"], "GameOver");
        EXPECT_TRUE(ev[0].data["values"]["deaths"].is_number_integer());
        EXPECT_TRUE(ev[0].data["values"]["x"].is_number_float());
        EXPECT_TRUE(ev[0].data["values"]["cause"].is_string());
        EXPECT_EQ(Analytics::CustomEvent("", {}), Analytics::Result::InvalidName);
    }
    {
        World w(o);
        Analytics::CustomEvent("Checkpoint", {{"index", 4}});
        auto lines = Lines(Analytics::FilePath());
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(platform::Json::parse(lines[0])["name"], "GameOver");
        EXPECT_EQ(platform::Json::parse(lines[1])["values"]["index"], 4);
    }
}

class BackgroundProbe : public Behaviour {
public:
    std::vector<std::pair<bool, int>> notices;
    bool prefsOnDiskAtNotice = false;
    void OnBackground(bool bg) override {
        notices.push_back({bg, Time::frameCount()});
        prefsOnDiskAtNotice = fs::exists(platform::Engine::Current().userDataDir() + "/preferences.json");
    }
};
PLATFORM_REGISTER(BackgroundProbe, platform::Behaviour, )

TEST(Application, BackgroundNoticesComeAtTheNextFrameAndSaveThePreferences) {
    World w(R"({"objects": [{"name": "P", "components": [{"type": "BackgroundProbe"}]}]})");
    w.Step(1);
    auto& p = w.Get<BackgroundProbe>("P");
    platform::Preferences::SetInt("GUIDeaths", 2);
    auto script = platform::InputScript::Parse(
        platform::Json::parse(R"([{"frame": 2, "background": true}, {"frame": 4, "background": false}])"),
        "in.json");
    for (int f = 2; f <= 5; ++f) {
        script.Apply(f);
        EXPECT_TRUE(p.notices.size() < 2 || f > 4) << "nothing inside the notice itself";
        w.Step(1);
    }
    ASSERT_EQ(p.notices.size(), 2u);
    EXPECT_EQ(p.notices[0], std::make_pair(true, 2));
    EXPECT_EQ(p.notices[1], std::make_pair(false, 4));
    EXPECT_TRUE(p.prefsOnDiskAtNotice) << "saved on going to the background, before the frame's own write";
    EXPECT_FALSE(Application::inBackground());
    EXPECT_THROW(
        platform::InputScript::Parse(platform::Json::parse(R"([{"frame": 1, "background": 1}])"), "in.json"),
        platform::LoadError);
}

TEST(Application, OnlyHttpAndHttpsUrlsAreAcceptedAndRunsOnlyRecordThem) {
    World w;
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.org/game?id=1&x=2", true},
        {"HTTP://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://a b", false},
        {"https://x\n--help", false},
        {"https://", false},
        {"-https://x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Application::OpenURL(c.url), c.ok);
        auto ev = w.Events("app.openurl").back();
        EXPECT_EQ(ev.data["url"], c.url);
        EXPECT_EQ(ev.data["accepted"], c.ok);
    }
}

TEST(Application, QuitEndsTheRunAtTheEndOfTheFrame) {
    World w;
    EXPECT_FALSE(w.engine().quitRequested());
    Application::Quit();
    EXPECT_TRUE(w.engine().quitRequested());
    EXPECT_EQ(w.Events("app.quit").size(), 1u);
}

TEST(Application, ThePlatformKindIsASetting) {
    const platform::testing::TempDir root("corvel-app");
    WorldOptions o;
    o.dataRoot = root.path();
    {
        World w(o);
        EXPECT_EQ(Application::platform(), platform::PlatformKind::Desktop);
    }
    std::ofstream(root / "project.json") << R"({"application": {"platform": "touch"}})";
    {
        World w(o);
        EXPECT_EQ(Application::platform(), platform::PlatformKind::Touch);
    }
    std::ofstream(root / "project.json") << R"({"application": {"platform": "phone"}})";
    try {
        World w(o);
        ADD_FAILURE() << "accepted an unknown platform";
    } catch (const platform::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("application.platform"), std::string::npos) << e.what();
    }
}

} // namespace
