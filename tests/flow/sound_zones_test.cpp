// The sound zones as the audio stand-in records them: ambience beds, the three themes with their stopper,
// songs, the one-event zone, the emitter distance switch, the stop-all repeater, the footstep surface
// flags and the listener report; and event instances that go with their owners.
#include <gtest/gtest.h>

#include <fstream>

#include "flow/brelkAmbianceActivator.h"
#include "flow/brelkMusic.h"
#include "flow/brelkmusicBomb.h"
#include "flow/fBomb.h"
#include "flow/mainAudio.h"
#include "flow/pauseMenu.h"
#include "flow/theOne.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/SceneManager.h"
#include "platform/testing/TempDir.h"
#include "tests/flow/SoundScene.h"

using soundtest::Level;
using soundtest::Zone;

namespace {

// The four bed paths stand in the order in which a zone starts them, which the ambience cases
// below rely on. All seven strings are compared as exact text with the path in the recorded audio
// events, so a renamed event has to be changed here too.
const std::string kForest = "event:/Environment/ENV_Forest_Background_All";
const std::string kWater = "event:/Environment/ENV_Rushing_Water_All";
const std::string kCave = "event:/Environment/ENV_Cave_All";
const std::string kBunker = "event:/Environment/ENV_Bunker_All";
const std::string kMain = "event:/Music/Music";
const std::string kGuitar = "event:/Music/Music_2";
const std::string kCaveTheme = "event:/Music/Stream_Music";

// The paths of the audio events of one kind, in order.
std::vector<std::string> Paths(const Level& l, const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& e : l.world.Events(kind))
        out.push_back(e.data["path"]);
    return out;
}

// Each case runs a whole visit: enter and linger, leave, come back, then move within the zone. The
// recorded events pile up over the visit, so the later counts include the earlier starts.
TEST(AmbienceZones, TheFirstStayStartsTheFlaggedBedsInOrderLeavingFadesThemAndReentryStartsThemAgain) {
    const struct {
        const char* flags;
        // These are in expected start order, not in the order of the flags. The last case names
        // bunker, cave, water, forest and still expects forest, water, cave, bunker.
        std::vector<std::string> beds;
    } cases[] = {
        {R"("forest": true, "water": true)", {kForest, kWater}},
        {R"("cave": true)", {kCave}},
        {R"("bunker": true, "cave": true, "water": true, "forest": true)", {kForest, kWater, kCave, kBunker}},
    };
    // Every case builds its own level, so starts and stops recorded for one set of flags cannot be
    // counted in the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        Level l(Zone("Ambience", 20, std::string(R"({"type": "brelkAmbianceActivator", )") + c.flags + "}"));
        l.Hero(20, 10); // lingering does not start them again
        // Comparing the whole list checks order, number and absence at once: a bed started twice
        // while he lingers, or one without its flag, would make the list longer than expected.
        EXPECT_EQ(Paths(l, "audio.start"), c.beds);
        for (const auto& e : l.world.Events("audio.start"))
            EXPECT_EQ(e.data["restart"], false);
        l.Hero(0);
        EXPECT_EQ(Paths(l, "audio.stop"), c.beds);
        for (const auto& e : l.world.Events("audio.stop"))
            EXPECT_EQ(e.data["fadeOut"], true);
        l.Hero(20);
        // The first visit's starts are still in the record. With forest and water that is two
        // starts from the first entry plus two from the second, so four.
        EXPECT_EQ(l.world.Events("audio.start").size(), 2 * c.beds.size());
        // The beds ride with the hero.
        l.world.Object("Player").transform().SetPosition(Vector3(21, 3, 0));
        // The hero was moved directly through his transform, so a frame has to run before the zone
        // can carry his new position over to its instances.
        l.world.Step();
        auto& zone = l.world.Get<brelkAmbianceActivator>("Ambience");
        // All four instances are checked, not just the flagged ones: a bed that was not started is
        // moved along with the hero as well.
        for (auto* bed :
             {&zone.forestAmbiance, &zone.caveAmbiance, &zone.bunkerAmbiance, &zone.waterAmbiance})
            EXPECT_EQ(bed->position(), Vector3(21, 3, 0));
        EXPECT_TRUE(l.world.Logs(platform::LogLevel::Warning).empty());
    }
}

TEST(AmbienceZones, EveryZoneHoldsTheGameBusesPausedExactlyWhileTheGameIsPaused) {
    Level l(Zone("A", 20, R"({"type": "brelkAmbianceActivator", "forest": true})") + "," +
            Zone("B", 40, R"({"type": "brelkAmbianceActivator", "cave": true})"));
    auto& audio = platform::AudioSystem::Get();
    const char* paused[] = {"bus:/SFX", "bus:/Ambiance", "bus:/EP1Music"};
    // Going back to true after false shows that the buses follow the flag both ways and that
    // pausing works more than once.
    for (bool p : {true, false, true}) {
        l.world.Get<pauseMenu>("PauseMenu").paused = p;
        l.world.Step();
        for (const char* bus : paused)
            EXPECT_EQ(audio.GetBus(bus).paused(), p) << bus;
        // The control: a bus outside the list must stay unpaused even while the game is paused, so
        // pausing everything would fail here.
        EXPECT_FALSE(audio.GetBus("bus:/Boss01Music").paused());
    }
}

// The three theme zones at 20 (main), 40 (guitar) and 60 (cave slide), each naming the others, and the
// main theme's stopper at 80.
std::string Themes() {
    // Every theme zone gets the same three references, its own name included, so one string serves
    // all three.
    const std::string refs = R"("mainMusic": "Main", "guitarMusic": "Guitar", "caveSlideMusic": "Cave")";
    return Zone("Main", 20, R"({"type": "brelkMusic", "firstMusic": true, )" + refs + "}") + "," +
           Zone("Guitar", 40, R"({"type": "brelkMusic", "guitar": true, )" + refs + "}") + "," +
           Zone("Cave", 60, R"({"type": "brelkMusic", "caveslide": true, )" + refs + "}") + "," +
           Zone("MainStopper", 80, R"({"type": "musicStopper", "myMusic": "Main"})");
}

// The main theme's start count goes 1, still 1 after a plain second visit, then 2 once the stopper
// has been entered and left. The flag playMusic carries this: false inside the stopper, true again
// after leaving it.
TEST(MusicZones, AThemeStartsOnTheFirstVisitAndAgainOnlyAfterItsStopperWasLeft) {
    Level l(Themes());
    l.Hero(20, 5);
    EXPECT_EQ(l.Starts(kMain), 1);
    l.Hero(0);
    l.Hero(20);
    EXPECT_EQ(l.Starts(kMain), 1) << "a second visit does not restart it";
    // Stops may already have been recorded before the stopper is reached, so the check below asks
    // for an increase over this number and not for a fixed total.
    const int stopsBefore = l.Stops(kMain);
    l.Hero(80, 3); // the stopper silences the zone's themes while he is inside
    EXPECT_GT(l.Stops(kMain), stopsBefore);
    EXPECT_TRUE(l.world.Get<brelkMusic>("Main").playMusic == false);
    l.Hero(0); // leaving it re-arms the zone
    EXPECT_TRUE(l.world.Get<brelkMusic>("Main").playMusic);
    l.Hero(20);
    EXPECT_EQ(l.Starts(kMain), 2);
    EXPECT_TRUE(l.world.Logs(platform::LogLevel::Error).empty());
}

TEST(MusicZones, TheZoneTheHeroIsInSilencesTheOtherTwoThemesInEveryFrame) {
    const struct {
        const char* zone;
        float x;
    } cases[] = {{"Guitar", 40}, {"Cave", 60}, {"Main", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        Level l(Themes());
        l.Hero(c.x, 3);
        // Whatever starts another zone's theme meanwhile is stopped by the next frame.
        for (int f = 0; f < 3; ++f)
            for (const char* other : {"Main", "Guitar", "Cave"}) {
                // The visited zone is left out because its own theme has to keep playing; that is
                // checked after the loop.
                if (other == std::string(c.zone)) continue;
                auto& zone = l.world.Get<brelkMusic>(other);
                // Each zone owns an instance of all three themes, so two other zones give six
                // instances to silence. Over three rounds that makes 18 starts, each of which must
                // be undone within a single frame.
                for (auto* theme : {&zone.mainTheme, &zone.guitarTheme, &zone.caveTheme}) {
                    theme->Start();
                    l.world.Step();
                    // Stopping, not stopped: the theme is told to end but is still fading when the
                    // frame is over.
                    EXPECT_EQ(theme->playbackState(), platform::PlaybackState::Stopping) << other;
                }
            }
        auto& own = l.world.Get<brelkMusic>(c.zone);
        // Each comparison adds 0 or 1, so the sum is the number of the zone's own instances that
        // play. Zero would mean it silenced itself, and more than one that themes overlap.
        int playing = 0;
        for (auto* theme : {&own.mainTheme, &own.guitarTheme, &own.caveTheme})
            playing += theme->playbackState() == platform::PlaybackState::Playing;
        EXPECT_EQ(playing, 1) << "its own theme plays on";
    }
}

TEST(MusicZones, TheMainThemeFollowsTheHeroAndPausesWithTheGame) {
    Level l(Themes());
    l.Hero(20, 3);
    // This copy is a handle to the zone's instance, not a separate sound: the position and pause
    // changes made by the zone show through it below.
    platform::EventInstance theme = l.world.Get<brelkMusic>("Main").mainTheme;
    l.world.Object("Player").transform().SetPosition(Vector3(21, 2, 0));
    l.world.Step();
    EXPECT_EQ(theme.position(), Vector3(21, 2, 0));
    l.world.Get<pauseMenu>("PauseMenu").paused = true;
    l.world.Step();
    EXPECT_TRUE(theme.paused());
    EXPECT_FALSE(l.world.Get<brelkMusic>("Main").guitarTheme.paused()) << "only the main theme";
    l.world.Get<pauseMenu>("PauseMenu").paused = false;
    l.world.Step();
    EXPECT_FALSE(theme.paused());
}

TEST(SongZones, ASongStartsAndSilencesTheOthersFadesOnLeavingAndIsToldToStopInEveryFrameOutside) {
    Level l(Zone("Song", 20, R"({"type": "brelkmusicBomb", "isBlitz": true})"));
    const std::string blitz = "event:/Music/Blitz";
    auto& zone = l.world.Get<brelkmusicBomb>("Song");
    // The zone holds instances of other songs besides its own, so a rival can be started from the
    // same component without a second zone.
    zone.drowningSong.Start(); // another song, playing when he comes
    l.Hero(20, 5);
    EXPECT_EQ(l.Starts(blitz), 1);
    EXPECT_EQ(zone.blitzSong.playbackState(), platform::PlaybackState::Playing);
    EXPECT_EQ(zone.drowningSong.playbackState(), platform::PlaybackState::Stopping);
    // Exactly one frame outside, because the song is told to stop again in each further one and
    // the count of 1 below would grow.
    l.Hero(0, 1);
    EXPECT_EQ(l.Stops(blitz), 1);
    EXPECT_EQ(zone.blitzSong.playbackState(), platform::PlaybackState::Stopping);
    // Outside, the zone's song (and only it) is stopped again in each frame, whoever starts it.
    zone.woodlandSong.Start();
    // Restarting the song in every round is what proves the repetition: a single stop on leaving
    // would pass the first round at most and leave the song playing in the next.
    for (int f = 0; f < 3; ++f) {
        zone.blitzSong.Start();
        l.world.Step();
        EXPECT_EQ(zone.blitzSong.playbackState(), platform::PlaybackState::Stopping);
    }
    // The other song was started outside and has run through the same three frames, so the
    // repeated stop reaches the zone's own song alone.
    EXPECT_EQ(zone.woodlandSong.playbackState(), platform::PlaybackState::Playing);
    // The songs sit at the listener.
    EXPECT_EQ(zone.woodlandSong.position(), l.world.Object("playerCamera").transform().position());
}

TEST(OneEventZones, TheScenesEventPlaysAtTheZoneAtItsVolumeUntilTheHeroLeaves) {
    Level l(
        Zone("Bomb", 20,
             R"({"type": "fBomb", "volume": 0.5, "asset": {"path": "event:/Environment/ENV_Earthquake"}})"));
    const std::string quake = "event:/Environment/ENV_Earthquake";
    l.Hero(20, 5);
    EXPECT_EQ(l.Starts(quake), 1);
    // A reference to the zone's own instance, so the state read after the hero leaves is the
    // current one.
    const platform::EventInstance& sound = l.world.Get<fBomb>("Bomb").sound;
    // 0.5 has an exact float value, so plain equality is enough here.
    EXPECT_EQ(sound.volume(), 0.5f);
    EXPECT_EQ(sound.position(), Vector3(20, 1, 0));
    l.Hero(0);
    EXPECT_EQ(l.Stops(quake), 1);
    EXPECT_EQ(sound.playbackState(), platform::PlaybackState::Stopping);
    l.Hero(20);
    EXPECT_EQ(l.Starts(quake), 2);
}

TEST(EmitterDistance, TheEmitterIsOnUpToAThousandUnitsFromTheHeroAndSwitchingItOffStopsNothing) {
    Level l(R"({"name": "Far", "position": [1000, 1, 0], "components": [
        {"type": "AudioEmitter", "event": {"path": "event:/Environment/ENV_Melody_New"}},
        {"type": "brelkDistance"}]})");
    auto& emitter = l.world.Get<platform::AudioEmitter>("Far");
    EXPECT_TRUE(emitter.enabled()) << "at exactly 1000";
    EXPECT_EQ(l.Starts("event:/Environment/ENV_Melody_New"), 1);
    // Half a unit further away makes the distance 1000.5, just over the limit, while exactly 1000
    // still counts as near.
    l.Hero(-0.5f, 1);
    EXPECT_FALSE(emitter.enabled());
    // The switch acts on the component and not on its sound: the instance started at the beginning
    // plays on while the emitter is disabled.
    EXPECT_EQ(emitter.instance().playbackState(), platform::PlaybackState::Playing);
    l.Hero(0, 1);
    EXPECT_TRUE(emitter.enabled());
}

TEST(StopAllRepeater, PlaysTheStopAllEventInEveryFrameWhileSet) {
    Level l(R"({"name": "One", "position": [3, 4, 0], "components": [{"type": "theOne"}]})");
    const std::string stopAll = "event:/Menu/Menu_STOP_ALL";
    EXPECT_EQ(l.Count("audio.oneshot", stopAll), 0);
    l.world.Get<theOne>("One").muteAllMusic = true;
    // Nothing clears the flag between frames, so four frames give four one-shots.
    l.world.Step(4);
    EXPECT_EQ(l.Count("audio.oneshot", stopAll), 4);
    EXPECT_EQ(l.world.Events("audio.oneshot").back().data["position"],
              platform::Json::array({3.f, 4.f, 0.f}));
}

TEST(FootstepSurfaces, TheCameraProbeSetsTheSoundBoxsSurfaceFlagWhileInsideAndOnlyIt) {
    const std::string box = R"({"name": "SoundBox", "components": [{"type": "mainAudio"}]})";
    // The zones sit at the camera probe's height, two above the hero probe's.
    Level l(box + "," +
            Zone("Metal", 20, R"({"type": "footSteps", "soundbox": "SoundBox", "metal": true})", 3) + "," +
            Zone("Wood", 40, R"({"type": "footSteps", "soundbox": "SoundBox", "wood": true})", 3) + "," +
            Zone("Low", 60, R"({"type": "footSteps", "soundbox": "SoundBox", "metal": true})", -1));
    auto& sound = l.world.Get<mainAudio>("SoundBox");
    l.Hero(20);
    EXPECT_TRUE(sound.metalsteps);
    EXPECT_FALSE(sound.woodsteps);
    l.Hero(40);
    // Moving from the metal zone to the wood zone must clear the first flag as well as set the
    // second, or both surfaces would be set at once.
    EXPECT_FALSE(sound.metalsteps);
    EXPECT_TRUE(sound.woodsteps);
    l.Hero(60); // only the hero probe reaches this one
    // The low zone is flagged metal, so this would turn true if the hero probe could set a
    // surface.
    EXPECT_FALSE(sound.metalsteps);
    EXPECT_FALSE(sound.woodsteps);
}

TEST(ListenerReport, NamesEveryAudioListenerOfTheScene) {
    Level l(R"({"name": "Ears", "components": [{"type": "AudioListener"}]},
               {"name": "MoreEars", "components": [{"type": "AudioListener"}]},
               {"name": "Report", "components": [{"type": "findaudiolistener"}]})");
    // No frame is stepped here: the report has to be in the log by the time the level is built.
    EXPECT_TRUE(l.world.Logged("Found: Ears"));
    EXPECT_TRUE(l.world.Logged("Found: MoreEars"));
}

// The level with a theme playing, then the title: the theme's zone goes with the level and takes its
// instances with it, so no level music plays on the title and nothing is left behind.
TEST(ZoneInstances, GoWithTheirZoneSoLevelMusicFadesOutWhenTheTitleLoads) {
    platform::testing::TempDir dir("corvel-sound");
    // Scenes are loaded by their index in this list, so the title needs an entry at 0. Each stream
    // is a temporary that closes at the end of its statement, so the files are complete before the
    // world reads them.
    std::ofstream(dir.path() + "/project.json") << R"({"buildList": [
        {"index": 0, "name": "title", "file": "title.json"}, {"index": 2, "name": "EPISODE01", "file": "level.json"}]})";
    std::ofstream(dir.path() + "/title.json") << R"({"scene": "title", "objects": [{"name": "Logo"}]})";
    std::ofstream(dir.path() + "/level.json") << soundtest::Scene(
        Themes() + "," + Zone("Bed", 20, R"({"type": "brelkAmbianceActivator", "forest": true})"));
    platform::testing::WorldOptions o;
    o.dataRoot = dir.path();
    platform::testing::World w(o);
    w.LoadFile(dir.path() + "/level.json");
    w.Step(2);
    w.Object("Player").transform().SetPosition(Vector3(20, 1, 0));
    w.Step(3);
    auto& audio = platform::AudioSystem::Get();
    // Taken as a copy because the zone that holds the original goes away with the level; a
    // reference into it would dangle in the checks after the load.
    platform::EventInstance theme = w.Get<brelkMusic>("Main").mainTheme;
    ASSERT_EQ(theme.playbackState(), platform::PlaybackState::Playing);
    // Three theme zones with three instances each and one ambience zone with four make 13. The bed
    // zone has just the forest flag but creates all four, and the stopper adds none.
    EXPECT_EQ(audio.instanceCount(), 3u * 3u + 4u);
    platform::SceneManager::LoadScene(0);
    w.Step();
    ASSERT_EQ(platform::SceneManager::activeSceneName(), "title");
    EXPECT_EQ(theme.playbackState(), platform::PlaybackState::Stopping) << "it fades out";
    int released = 0;
    // Releases for other reasons are passed over, so the total of 13 shows that every instance
    // went because its owner was removed.
    for (const auto& e : w.Events("audio.release"))
        if (e.data["reason"] == "owner removed") ++released;
    EXPECT_EQ(released, 3 * 3 + 4);
    // Long enough for the fades to run out. Until then a released theme still exists in its
    // stopping state; afterwards the handle is invalid and the instance count drops to zero.
    w.StepSeconds(1.2);
    EXPECT_FALSE(theme.isValid());
    EXPECT_EQ(audio.instanceCount(), 0u);
}

} // namespace
