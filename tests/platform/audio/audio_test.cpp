// The audio stand-in: event instances over their life, buses, one-shots, emitters, listeners and the
// engine sound sources.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Prelude.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/World.h"

using platform::AudioSystem;
using platform::EventInstance;
using platform::PlaybackState;
using platform::StopMode;
using platform::testing::World;
using platform::testing::WorldOptions;

namespace {

const char* kMusic = "event:/Music/Woodland Synth"; // on bus:/EP1Music in data/audio.json

// Keeps an instance for its life, as the game's components do.
class MusicBox : public Behaviour {
public:
    // A scene may override this through FIELDS(path): kBoxes does so for "Switch" and leaves the
    // default for "Music".
    std::string path = kMusic;
    // The tests copy this handle. A copy drives the same instance, and it can still be asked for
    // its state after the component has gone.
    EventInstance music;
    void OnStart() override {
        // Passing this makes the component the owner, so its removal stops the event with a fade
        // and then releases the instance.
        music = AudioSystem::Get().CreateInstance(path, this);
        music.Start();
    }
};
PLATFORM_REGISTER(MusicBox, platform::Behaviour, FIELDS(path))

const char* kBoxes = R"({"objects": [
    {"name": "Music", "components": [{"type": "MusicBox"}]},
    {"name": "Switch", "components": [{"type": "MusicBox", "path": "event:/Environment/ENV_Switch_Fail"}]}]})";

TEST(EventInstance, StartRestartStopWithFadeAndRelease) {
    World w(kBoxes);
    // The first frame runs OnStart, which creates and starts the instances; the handle must not be
    // copied before that.
    w.Step(1);
    EventInstance m = w.Get<MusicBox>("Music").music;
    ASSERT_TRUE(m.isValid());
    EXPECT_EQ(m.playbackState(), PlaybackState::Playing);
    m.Start(); // starting a playing instance restarts it, and is recorded
    auto starts = w.Events("audio.start");
    // One start from each of the two boxes plus the restart above, so index 2 is the restart and
    // index 0 a first start.
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[2].data["path"], kMusic);
    EXPECT_EQ(starts[2].data["restart"], true);
    EXPECT_EQ(starts[0].data["restart"], false);

    m.Stop(StopMode::AllowFadeOut);
    EXPECT_EQ(m.playbackState(), PlaybackState::Stopping);
    w.StepSeconds(0.9);
    EXPECT_EQ(m.playbackState(), PlaybackState::Stopping) << "the fade lasts the default 1 s";
    // 0.9 s + 0.2 s = 1.1 s, just past the 1 s fade, so the two checks bracket its end without
    // relying on an exact frame.
    w.StepSeconds(0.2);
    EXPECT_EQ(m.playbackState(), PlaybackState::Stopped);
    EXPECT_EQ(w.Events("audio.stop").back().data["fadeOut"], true);

    // A stopped instance can be started again as long as it has not been released. An immediate
    // stop skips the Stopping state.
    m.Start();
    m.Stop(StopMode::Immediate);
    EXPECT_EQ(m.playbackState(), PlaybackState::Stopped);
    m.Release();
    EXPECT_FALSE(m.isValid());
    EXPECT_THROW(m.Start(), platform::MissingReference) << "ends the calling callback";
    // A handle that never had an instance fails in the same way as a released one.
    EXPECT_THROW(EventInstance().Stop(StopMode::Immediate), platform::MissingReference);
}

TEST(EventInstance, VolumePauseAndPositionAreKept) {
    World w(kBoxes);
    w.Step(1);
    EventInstance m = w.Get<MusicBox>("Music").music;
    // Volume is held to at most 1, so 1.5 reads back as 1, while 0.25 is in range and comes back
    // exactly.
    m.SetVolume(1.5f);
    EXPECT_EQ(m.volume(), 1.f);
    m.SetVolume(0.25f);
    EXPECT_EQ(m.volume(), 0.25f);
    m.Set3DPosition({1, 2, 3});
    EXPECT_EQ(m.position(), Vector3(1, 2, 3));
    // The pause comes before the stop, so the fade cannot advance: 2 s pass, twice its length, and
    // the state stays Stopping.
    m.SetPaused(true);
    m.Stop(StopMode::AllowFadeOut);
    w.StepSeconds(2);
    EXPECT_EQ(m.playbackState(), PlaybackState::Stopping) << "a paused instance does not fade";
    m.SetPaused(false);
    w.StepSeconds(1.1);
    EXPECT_EQ(m.playbackState(), PlaybackState::Stopped);
    EXPECT_EQ(w.Events("audio.pause").size(), 2u);
}

// Zones set pause and level and stop silent instances in every frame; the trace keeps only the changes.
TEST(EventInstance, PauseLevelsAndStopsRepeatedInEveryFrameAreTracedOnlyWhenTheyChangeSomething) {
    World w(kBoxes);
    w.Step(1);
    EventInstance m = w.Get<MusicBox>("Music").music;
    platform::Bus bus = AudioSystem::Get().GetBus("bus:/EP1Music");
    // Three true passes and two false ones give two changes per property: the volume goes from 1
    // to 0.5 on the first pass and back to 1 on the fourth. The other three passes repeat the
    // current value.
    for (bool paused : {true, true, true, false, false}) {
        m.SetPaused(paused);
        m.SetVolume(paused ? 0.5f : 1.f);
        bus.SetPaused(paused);
        bus.SetVolume(paused ? 0.2f : 1.f);
    }
    EXPECT_EQ(w.Events("audio.pause").size(), 2u);
    EXPECT_EQ(w.Events("audio.volume").size(), 2u);
    // A bus records pause and level under one event name, so two changes of each make 4.
    EXPECT_EQ(w.Events("audio.bus").size(), 4u);
    // Stopping what is silent or already fading changes nothing; an immediate stop ends the fade.
    for (int i = 0; i < 3; ++i)
        m.Stop(StopMode::AllowFadeOut);
    EXPECT_EQ(m.playbackState(), PlaybackState::Stopping);
    m.Stop(StopMode::Immediate);
    m.Stop(StopMode::Immediate);
    // A fading stop on a stopped instance must leave it Stopped and not put it back into Stopping.
    m.Stop(StopMode::AllowFadeOut);
    EXPECT_EQ(m.playbackState(), PlaybackState::Stopped);
    // Of the six stops above only two count: the first fading one and the first immediate one.
    EXPECT_EQ(w.Events("audio.stop").size(), 2u);
    EXPECT_FALSE(m.paused());
    EXPECT_EQ(m.volume(), 1.f);
    EXPECT_FALSE(bus.paused());
}

TEST(EventInstance, AnOwnersRemovalStopsWithFadeAndReleases) {
    World w(kBoxes);
    w.Step(1);
    // Copied before the owner goes, since the component's own handle must not be read after the
    // removal.
    EventInstance m = w.Get<MusicBox>("Music").music;
    EXPECT_EQ(AudioSystem::Get().instanceCount(), 2u);
    platform::Destroy(&w.Object("Music"));
    w.Step(1);
    auto stops = w.Events("audio.stop");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].data["path"], kMusic);
    EXPECT_EQ(stops[0].data["fadeOut"], true);
    EXPECT_EQ(stops[0].data["reason"], "owner removed");
    EXPECT_EQ(m.playbackState(), PlaybackState::Stopping) << "it fades out before it goes";
    w.StepSeconds(1.1);
    EXPECT_FALSE(m.isValid());
    EXPECT_EQ(AudioSystem::Get().instanceCount(), 1u) << "the other owner's instance stays";
}

TEST(AudioBus, PauseFaderAndStopAllTouchOnlyTheirEvents) {
    World w(kBoxes);
    w.Step(1);
    EventInstance music = w.Get<MusicBox>("Music").music;
    EventInstance sfx = w.Get<MusicBox>("Switch").music;
    // Only the "Music" box plays an event on this bus; the "Switch" box is the control that must
    // stay untouched.
    platform::Bus bus = AudioSystem::Get().GetBus("bus:/EP1Music");
    bus.SetVolume(0.3f);
    EXPECT_EQ(bus.volume(), 0.3f);
    bus.SetPaused(true);
    EXPECT_TRUE(bus.paused());
    // The bus is still paused here, so the stop begins the fades but they wait: the music needs
    // its full 1 s after the bus resumes.
    bus.StopAllEvents(StopMode::AllowFadeOut);
    EXPECT_EQ(music.playbackState(), PlaybackState::Stopping);
    EXPECT_EQ(sfx.playbackState(), PlaybackState::Playing);
    w.StepSeconds(2);
    EXPECT_EQ(music.playbackState(), PlaybackState::Stopping) << "paused with its bus";
    bus.SetPaused(false);
    w.StepSeconds(1.1);
    EXPECT_EQ(music.playbackState(), PlaybackState::Stopped);
    auto calls = w.Events("audio.bus");
    // In order: volume, pause, stop all, resume. The indexes below depend on that order.
    ASSERT_EQ(calls.size(), 4u);
    // The whole record is compared, so a volume change may carry no other key.
    EXPECT_EQ(calls[0].data, (platform::Json{{"path", "bus:/EP1Music"}, {"volume", 0.3f}}));
    EXPECT_EQ(calls[2].data["stopAll"], true);
    EXPECT_TRUE(w.Logs().empty());
}

TEST(AudioSystem, OneShotsAreTracedAndUnknownPathsWarnOnce) {
    World w;
    // The first Get() makes the system, so this check has to come before any use of it.
    EXPECT_FALSE(AudioSystem::Exists());
    AudioSystem::Get().PlayOneShot("event:/Corvel/Corvel_reset", {1, 2, 3});
    EXPECT_TRUE(AudioSystem::Exists());
    auto shots = w.Events("audio.oneshot");
    ASSERT_EQ(shots.size(), 1u);
    // Comparing the serialised line also fixes the order of the keys and the form of the numbers.
    // The frame is 0 because this world has not been stepped.
    EXPECT_EQ(
        platform::Trace::ToJson(shots[0]).dump(),
        R"({"frame":0,"event":"audio.oneshot","path":"event:/Corvel/Corvel_reset","position":[1.0,2.0,3.0]})");
    EXPECT_TRUE(w.Logs().empty());
    for (int i = 0; i < 3; ++i)
        AudioSystem::Get().PlayOneShot("event:/Corvel/NoSuchEvent", {});
    // Starting an instance with the same unknown path adds no second warning, so one-shots and
    // instances do not each report it.
    AudioSystem::Get().CreateInstance("event:/Corvel/NoSuchEvent").Start();
    ASSERT_EQ(w.Logs().size(), 1u);
    EXPECT_EQ(w.Logs()[0].message, "Audio event not in the catalogue: event:/Corvel/NoSuchEvent");
    // One known path and three unknown ones; the instance's start is not traced as a one-shot.
    EXPECT_EQ(w.Events("audio.oneshot").size(), 4u) << "unknown paths still play";
    EXPECT_TRUE(AudioSystem::Get().IsKnownEvent("event:/Enemy/EMY_Crow_Death"));
    EXPECT_TRUE(AudioSystem::Get().IsKnownEvent("event:/Environment/EMY_Crow_Death"));
}

TEST(AudioEmitter, StartsWhenItFirstRunsAndFollowsItsObjectWhileEnabled) {
    World w(R"({"objects": [
        {"name": "Listener", "position": [5, 0, 0],
         "components": [{"type": "BankListener", "banks": ["Main", "Level"]}]},
        {"name": "Fire", "active": false, "position": [1, 0, 0],
         "components": [{"type": "AudioEmitter", "event": {"path": "event:/Environment/ENV_Sheep_On_Fire_Start"}}]}]})");
    EXPECT_EQ(AudioSystem::Get().banks(), (std::vector<std::string>{"Main", "Level"}));
    EXPECT_TRUE(w.Events("audio.start").empty());
    GameObject& fire = w.Object("Fire");
    fire.SetActive(true);
    // No step lies between: activating the object starts the emitter within SetActive.
    ASSERT_EQ(w.Events("audio.start").size(), 1u);
    EventInstance inst = fire.GetComponent<platform::AudioEmitter>()->instance();
    fire.transform().SetPosition({4, 0, 0});
    // The emitter hands its position on during a frame, so a step is needed between the move and
    // the check.
    w.Step(1);
    EXPECT_EQ(inst.position(), Vector3(4, 0, 0));
    auto* em = fire.GetComponent<platform::AudioEmitter>();
    em->SetEnabled(false);
    fire.transform().SetPosition({9, 0, 0});
    w.Step(1);
    EXPECT_EQ(inst.position(), Vector3(4, 0, 0)) << "a disabled emitter no longer follows";
    EXPECT_EQ(inst.playbackState(), PlaybackState::Playing) << "and keeps playing";
    w.Object("Listener").transform().SetPosition({7, 0, 0});
    w.Step(1);
    EXPECT_EQ(AudioSystem::Get().listenerPosition(), Vector3(7, 0, 0));
    platform::Destroy(&fire);
    w.Step(1);
    // The count covers the whole test, so 1 also shows that disabling the emitter earlier recorded
    // no stop.
    EXPECT_EQ(w.Events("audio.stop").size(), 1u) << "the event goes with its emitter";
}

// Engine sound sources need clip lengths: a data root with its own catalogue.
class SoundSources : public ::testing::Test {
protected:
    void SetUp() override {
        // Both files must exist before the World below is built from this root. Each temporary
        // stream closes at the end of its statement, so the text is written by then.
        std::ofstream(root + "/project.json") << "{}";
        std::ofstream(root + "/audio.json") << R"({"clips": {"bark": 1.0, "shot": 0.5}})";
        WorldOptions o;
        o.dataRoot = root;
        w = std::make_unique<World>(R"({"objects": [{"name": "Dog", "components": [
            {"type": "AudioSource", "clip": "bark", "volume": 3}]}]})",
                                    o);
        // Borrowed from the world: valid only while w and its "Dog" object live.
        src = &w->Get<platform::AudioSource>("Dog");
    }
    platform::testing::TempDir temp{"corvel-audio"}; // outlives the world
    // Initialised from temp, so it must stay declared after it.
    const std::string root = temp.path();
    std::unique_ptr<World> w;
    platform::AudioSource* src = nullptr;
};

TEST_F(SoundSources, VolumeIsClampedAndNothingPlaysOnItsOwn) {
    EXPECT_EQ(src->volume, 1.f) << "the scene's 3 is clamped";
    w->Step(3);
    EXPECT_FALSE(src->isPlaying());
    // Each pair is the value set and the value expected: below the range, inside it and just above
    // it.
    const float cases[][2] = {{-1.f, 0.f}, {0.5f, 0.5f}, {1.0001f, 1.f}};
    for (auto& c : cases) {
        src->SetVolume(c[0]);
        EXPECT_EQ(src->volume, c[1]);
    }
}

TEST_F(SoundSources, IsPlayingFollowsTheClipsLengthUnlessLooping) {
    src->Play();
    w->StepSeconds(0.9);
    EXPECT_TRUE(src->isPlaying());
    // Without the restart, 0.9 s + 0.9 s = 1.8 s would be past the end of the 1 s clip and the
    // next check would fail.
    src->Play(); // restarts
    w->StepSeconds(0.9);
    EXPECT_TRUE(src->isPlaying());
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    w->StepSeconds(5);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying()) << "pause keeps the position";
    // 0.9 s played before the pause plus 0.2 s makes 1.1 s, past the clip's end. The 5 paused
    // seconds do not count.
    w->StepSeconds(0.2);
    EXPECT_FALSE(src->isPlaying());
    src->loop = true;
    src->Play();
    w->StepSeconds(3);
    EXPECT_TRUE(src->isPlaying());
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(SoundSources, OneShotsAndClipsAtAPoint) {
    src->SetVolume(0.5f);
    src->PlayOneShot("shot", 2.f);
    // This call needs no source of the caller's: it makes a temporary object, found below by its
    // name.
    platform::AudioSource::PlayClipAtPoint("shot", {1, 2, 3}, 0.7f);
    auto clips = w->Events("audio.clip");
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].data["action"], "oneshot");
    // The source's volume 0.5 times the call's scale 2 gives 1.
    EXPECT_FLOAT_EQ(clips[0].data["volume"].get<float>(), 1.f);
    EXPECT_EQ(clips[1].data["action"], "point");
    ASSERT_NE(GameObject::Find("One shot audio"), nullptr);
    w->StepSeconds(0.6);
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr) << "its source goes when the clip ends";
    EXPECT_TRUE(w->Logs().empty());
    src->PlayOneShot("unknown clip");
    src->PlayOneShot("unknown clip");
    // The log was empty just before these two calls, so the second one added nothing.
    EXPECT_EQ(w->Logs().size(), 1u);
}

} // namespace
