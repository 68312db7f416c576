// The demo level keeps the hero in the picture: every frame of a run right through the level (with jumps,
// into the pit, the blackout and the respawn at the checkpoint) and back to the start, through the main
// camera's projection at two picture shapes and, with the viewer, in the pictures drawn offscreen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "SourceDir.h"
#include "creatures/BirdCollisions.h"
#include "creatures/CrowActions.h"
#include "creatures/EnableRoots.h"
#include "creatures/bossOne.h"
#include "creatures/destroyCrows.h"
#include "creatures/dragonFly.h"
#include "creatures/fish.h"
#include "creatures/sheepShenanigans.h"
#include "flow/endScene.h"
#include "hero/GUIDeaths.h"
#include "hero/GrabPickups.h"
#include "hero/Health.h"
#include "hero/PickupScript.h"
#include "hero/withoutdying.h"
#include "mobile/MoveTutorial.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/runtime/InputScript.h"
#include "platform/runtime/SceneManager.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/World.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScreenTexture.h"
#include "tests/hero/DemoStart.h"

#if CORVEL_HAS_VIEWER
#include <SDL.h>

#include "platform/viewer/FrameRenderer.h"
#endif

using platform::testing::World;

namespace {

const std::string kRoot = CORVEL_SOURCE_DIR;

// One picture size: its offscreen frame (with the viewer) and what the checks found in it.
struct Picture {
    Picture(int w, int h) : width(w), height(h) {}
    int width, height;
    int outOfView = 0;     // frames whose projected body reaches past the picture's edge
    int notDrawn = 0;      // clear frames in which the hero's pixels are missing or touch the edge
    int clearFrames = 0;   // frames drawn without the blackout overlay over them
    std::string firstMiss; // what the first failing frame saw
#if CORVEL_HAS_VIEWER
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<platform::FrameRenderer> frames;
#endif
};

// The hero's body as the viewer draws it: his capsule's bounds.
std::array<Vector3, 8> Corners(const platform::Bounds& b) {
    std::array<Vector3, 8> c;
    for (int i = 0; i < 8; ++i)
        c[static_cast<size_t>(i)] =
            b.center + Vector3(i & 1 ? b.extents.x : -b.extents.x, i & 2 ? b.extents.y : -b.extents.y,
                               i & 4 ? b.extents.z : -b.extents.z);
    return c;
}

#if CORVEL_HAS_VIEWER
// The hero is drawn in (0.85, 0.45, 0.2) times a shade; nothing else in the level has those proportions.
bool HeroPixel(const Uint8* p) {
    if (p[0] < 60) return false;
    const float g = static_cast<float>(p[1]) / p[0], b = static_cast<float>(p[2]) / p[0];
    return std::abs(g - 0.45f / 0.85f) < 0.06f && std::abs(b - 0.2f / 0.85f) < 0.06f;
}

// Whether the hero is drawn and clear of the picture's border.
bool HeroDrawnInside(SDL_Surface* s, std::string& seen) {
    int found = 0, minX = s->w, maxX = -1, minY = s->h, maxY = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (HeroPixel(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4)) {
                ++found;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    std::ostringstream o;
    o << found << " hero pixels in x " << minX << ".." << maxX << ", y " << minY << ".." << maxY;
    seen = o.str();
    return found >= 10 && minX > 0 && minY > 0 && maxX < s->w - 1 && maxY < s->h - 1;
}
#endif

// Plays a script through a level (the demo level unless told) and checks in every frame that the hero's
// body is in both pictures (the game's 16:9 and a narrower 4:3) and, with the viewer, drawn in them while
// the picture is clear. `check` sees the world at the end. A new game (a fresh data directory) plays the
// intro first; the checks start once it has handed the hero over (it starts the movement tutorial then).
// Otherwise the level starts as a continue at the level's start. The frames run at the game's screen size,
// which the script's touches are measured in. From the first frame after which `lastChecked` (when given)
// holds, the rest of the run plays unchecked.
void PlayInView(const std::string& scriptFile, int frames, const std::function<void(World&, float)>& check,
                const std::string& sceneFile = "demo.json", bool newGame = false,
                const std::function<bool(World&)>& lastChecked = nullptr) {
    std::unique_ptr<World> w;
    if (newGame) {
        w = std::make_unique<World>();
        w->LoadFile(kRoot + "/data/scenes/" + sceneFile);
    } else {
        w = herotest::LevelFrom(sceneFile, 0);
    }
    const int screenWidth = platform::Screen::width();
    const int screenHeight = platform::Screen::height();
    const auto script = platform::InputScript::ParseFile(kRoot + "/data/scripts/" + scriptFile);
    std::vector<Picture> pictures;
    pictures.emplace_back(320, 180);
    pictures.emplace_back(240, 180);
#if CORVEL_HAS_VIEWER
    for (Picture& p : pictures) {
        p.surface = SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(p.surface, nullptr);
        p.renderer = SDL_CreateSoftwareRenderer(p.surface);
        ASSERT_NE(p.renderer, nullptr);
        p.frames = std::make_unique<platform::FrameRenderer>(p.renderer, p.width, p.height);
    }
#endif
    const auto& body = w->Get<platform::CapsuleCollider>("Player");
#if CORVEL_HAS_VIEWER
    const auto& overlay = w->Get<platform::ScreenTexture>("BlackOut");
#endif
    float furthest = 0;
    int checked = 0;
    bool handedOver = false; // the intro has handed the hero over: it starts the movement tutorial
    bool checking = true;
    for (int f = 1; f <= frames; ++f) {
        script.Apply(f);
        platform::Screen::SetResolution(screenWidth, screenHeight, false);
        w->Step();
        if (checking && lastChecked && lastChecked(*w)) checking = false;
        if (!checking) continue;
        if (newGame && !handedOver) {
            const auto& move = w->Get<Zorvik::MoveTutorial>("MoveTutorial");
            handedOver = move._inTutorial || move._completed;
            if (!handedOver) continue;
        }
        ++checked;
        const platform::Bounds b = body.bounds();
        furthest = std::max(furthest, b.center.x);
        for (Picture& p : pictures) {
#if CORVEL_HAS_VIEWER
            // The on-screen controls and the tutorials' prompts are laid out in the game screen's pixels:
            // on these small pictures they would cover the middle, so they are left out of them.
            std::vector<platform::Graphic*> overlays;
            for (const char* layer : {"controlsAllGrp", "Tutorials"})
                for (auto* g : w->Object(layer).GetComponentsInChildren<platform::Graphic>())
                    if (g->enabled()) overlays.push_back(g);
            for (auto* g : overlays)
                g->SetEnabled(false);
            p.frames->Draw(); // sets the screen to the picture's size
            SDL_RenderPresent(p.renderer);
            for (auto* g : overlays)
                g->SetEnabled(true);
#else
            platform::Screen::SetResolution(p.width, p.height, false);
#endif
            const platform::Camera* camera = platform::Camera::main();
            ASSERT_NE(camera, nullptr);
            bool inside = true;
            for (const Vector3& c : Corners(b)) {
                const Vector3 v = camera->WorldToViewportPoint(c);
                inside = inside && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > camera->nearClipPlane;
            }
            std::ostringstream where;
            where << "frame " << f << ", " << p.width << "x" << p.height << ": hero at " << b.center.x << ", "
                  << b.center.y << ", camera at " << camera->transform().position().x << ", "
                  << camera->transform().position().y << ", " << camera->transform().position().z;
            if (!inside && p.outOfView++ == 0) p.firstMiss = where.str();
#if CORVEL_HAS_VIEWER
            // Under the blackout the picture is dark on purpose.
            if (overlay.color.a < 0.3f) {
                ++p.clearFrames;
                std::string seen;
                if (!HeroDrawnInside(p.surface, seen) && p.notDrawn++ == 0)
                    p.firstMiss = where.str() + "; " + seen;
            }
#endif
        }
    }
    check(*w, furthest);
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
    for (Picture& p : pictures) {
        SCOPED_TRACE(std::to_string(p.width) + "x" + std::to_string(p.height));
        EXPECT_EQ(p.outOfView, 0) << p.firstMiss;
#if CORVEL_HAS_VIEWER
        EXPECT_GT(p.clearFrames, checked * 4 / 5);
        EXPECT_EQ(p.notDrawn, 0) << p.firstMiss;
        p.frames.reset();
        SDL_DestroyRenderer(p.renderer);
        SDL_FreeSurface(p.surface);
#endif
    }
}

TEST(DemoView, TheHerosBodyStaysInThePictureRunningThroughTheLevelAndBack) {
    PlayInView("there-and-back.json", 800, [](World& w, float furthest) {
        // The run went through the checkpoint into the pit, came back from the checkpoint, and ended at the
        // start.
        EXPECT_GT(furthest, 78);
        EXPECT_EQ(w.Get<GUIDeaths>("GUIDeaths").deathFall, 1);
        EXPECT_LT(std::abs(w.Get<platform::CapsuleCollider>("Player").bounds().center.x), 3);
    });
}

TEST(DemoView, TheHerosBodyStaysInThePictureThroughThePlatePuzzle) {
    PlayInView("plate.json", 1500, [](World& w, float) {
        // He ended by the plate with the dog back in his bag.
        EXPECT_LT(w.Get<platform::CapsuleCollider>("Player").bounds().center.x, -30);
    });
}

TEST(DemoView, TheHerosBodyStaysInThePictureLevitatingAndShooting) {
    PlayInView("levitate-and-shoot.json", 960, [](World& w, float) {
        // The crate lifted from the shelf and the target shot from the other are back where they lie.
        EXPECT_LT(Vector3::Distance(w.Object("ShootTarget").transform().position(), Vector3(9, 8.5f, 0)),
                  0.2f);
        EXPECT_LT(std::abs(w.Object("LiftCrate").transform().position().y - 8.5f), 0.1f);
        bool shot = false;
        for (const auto& e : w.Events("audio.oneshot"))
            shot = shot || e.data["path"] == "event:/Corvel/Corvel_Gun";
        EXPECT_TRUE(shot);
    });
}

TEST(DemoView, TheHerosBodyStaysInThePictureThroughTheCranePuzzle) {
    PlayInView("crane.json", 1300, [](World& w, float) {
        // He ended on the shelf by the cage plate.
        const platform::Bounds b = w.Get<platform::CapsuleCollider>("Player").bounds();
        EXPECT_GT(b.center.y, 10);
        EXPECT_LT(std::abs(b.center.x - 32), 2);
    });
}

TEST(DemoView, TheHerosBodyStaysInThePictureRunningThroughThePuzzleLevel) {
    PlayInView(
        "run-right.json", 1400,
        [](World& w, float furthest) {
            // He ran the whole level, to the wall at its end.
            EXPECT_GT(furthest, 295);
            EXPECT_GT(w.Get<platform::CapsuleCollider>("Player").bounds().center.x, 295);
        },
        "puzzles.json");
}

TEST(DemoView, TheHerosBodyStaysInThePictureThroughTheTouchTutorials) {
    PlayInView(
        "tutorials.json", 760,
        [](World& w, float) {
            // By touch alone: the movement, jump, dog and levitation tutorials completed and went.
            for (const char* zone :
                 {"MoveTutorial", "JumpTutorial", "GrabTuvoTutorial", "LevitateTutorial"}) {
                SCOPED_TRACE(zone);
                EXPECT_EQ(platform::Preferences::GetInt(std::string(zone) + "Completed"), 1);
            }
            for (const char* zone : {"MoveTutorial", "JumpTutorial", "LevitateTutorial"})
                EXPECT_FALSE(w.Object(zone).activeSelf()) << zone;
            EXPECT_TRUE(w.Get<GrabPickups>("Player/grabBox").getGrabbing()); // the red crate is held
        },
        "demo.json", true);
}

TEST(DemoView, TheHerosBodyStaysInThePictureThroughTheWindAndUpToTheCrateShelf) {
    PlayInView(
        "wind-and-crate.json", 900,
        [](World& w, float) {
            // He jumped into the wind, climbed to the shelf and pushed the crate off it onto the catch
            // ledge, with its push sound and its landing thud.
            const Vector3 crate = w.Object("ShelfCrate").transform().position();
            EXPECT_LT(crate.x, 100);
            EXPECT_NEAR(crate.y, 3.5f, 0.1f);
            int pushes = 0, thuds = 0;
            for (const auto& e : w.Events("audio.start"))
                pushes += e.data["path"] == "event:/Environment/OBJ_Ammo_Box_Push_Start";
            for (const auto& e : w.Events("audio.oneshot"))
                thuds += e.data["path"] == "event:/Environment/OBJ_Ammo_Box_Impact";
            EXPECT_GE(pushes, 1);
            EXPECT_GE(thuds, 2); // settling on the shelf at the start, then landing below
            // He walked on under the shelf, back on the ground.
            EXPECT_GT(w.Get<platform::CapsuleCollider>("Player").bounds().center.x, 100);
            EXPECT_LT(w.Get<platform::CapsuleCollider>("Player").bounds().center.y, 1.5f);
        },
        "puzzles.json");
}

TEST(DemoView, TheHerosBodyStaysInThePictureThroughTheBouldersAndReleasedProps) {
    PlayInView(
        "boulders.json", 1160,
        [](World& w, float) {
            // He ended by the crate he shot down, past the boulders and the branch.
            EXPECT_GT(w.Get<platform::CapsuleCollider>("Player").bounds().center.x, 165);
            EXPECT_LT(w.Object("RopeCrate").transform().position().y, 1);
            EXPECT_LT(w.Object("DropBoulderA").transform().position().y, 1);
        },
        "puzzles.json");
}

TEST(DemoView, TheHerosBodyStaysInThePictureThroughThePlatformsAndPads) {
    PlayInView(
        "platforms.json", 720,
        [](World& w, float furthest) {
            // Thrown up through the one-way ledge by the pad, he rode the way-point platform to its far end
            // and jumped down beyond it.
            const platform::Bounds b = w.Get<platform::CapsuleCollider>("Player").bounds();
            EXPECT_GT(furthest, 50);
            EXPECT_GT(b.center.x, 50);
            EXPECT_LT(b.center.y, 1.5f);
        },
        "puzzles.json");
}

TEST(DemoView, TheHerosBodyStaysInThePictureThroughWaterTheRiverRideAndFire) {
    PlayInView(
        "water-and-fire.json", 1800,
        [](World& w, float) {
            // The pool's box floats just under its surface (1.8).
            EXPECT_NEAR(w.Object("PoolBox").transform().position().y, 1.5, 0.1);
            // He rode the crate down the river without dying and got off by the fallen tree.
            EXPECT_TRUE(w.Get<withoutdying>("RiverChallenge").success);
            EXPECT_NEAR(w.Object("RiverCrate").transform().position().x, 262, 0.01);
            EXPECT_TRUE(w.Get<platform::Animator>("TreeTrunk").GetBool("Fall"));
            // The second sheep burnt the wooden shelf down: its planks lie on the ground.
            EXPECT_LT(w.Object("ShelfPlankOne").transform().position().y, 1);
            EXPECT_GT(w.Get<platform::CapsuleCollider>("Player").bounds().center.x, 270);
        },
        "puzzles.json");
}

TEST(DemoView, TheHerosBodyStaysInThePictureEatenByTheLedgeWolf) {
    PlayInView(
        "ledge-wolf.json", 960,
        [](World& w, float furthest) {
            // He ran under the ledge past the wolf, which ran him down: eaten once, he came back at the
            // checkpoint before it and stepped back from it, and the wolf stands at its ledge's edge again.
            EXPECT_GT(furthest, 170);
            EXPECT_EQ(w.Get<GUIDeaths>("GUIDeaths").deathEaten, 1);
            EXPECT_LT(std::abs(w.Get<platform::CapsuleCollider>("Player").bounds().center.x - 137), 3);
            EXPECT_LT(Vector3::Distance(w.Object("Wolf").transform().position(), Vector3(159.5f, 3.6f, 0)),
                      0.01f);
        },
        "creatures.json");
}

TEST(DemoView, TheHerosBodyStaysInThePictureThroughTheCrowsSwoopAndGrab) {
    PlayInView(
        "crow.json", 1400,
        [](World& w, float furthest) {
            // He jumped over the crow's first swoop, was caught by the next and carried off, and counted
            // once; the death put him back at the last checkpoint he passed, beyond the ledge wolf.
            EXPECT_TRUE(w.Logged("Behind Player"));
            EXPECT_GT(furthest, 235);
            EXPECT_EQ(w.Get<GUIDeaths>("GUIDeaths").deathBird, 1);
            EXPECT_NEAR(w.Get<platform::CapsuleCollider>("Player").bounds().center.x, 185, 1);
        },
        "creatures.json");
}

TEST(DemoView, TheHerosBodyStaysInThePictureAmongTheAmbientBirds) {
    PlayInView(
        "ambient-birds.json", 800,
        [](World& w, float) {
            // A new game: ten balls brought the shot crow down and its removal brought the roots and the
            // high crow in; he walked left under the swooping crow, which took off on its carrier, fired
            // the gun, which sent the looking crows off but not the pecking one, and walked back right.
            // A death took the fallen body, the older fader's black the older one.
            EXPECT_TRUE(w.Get<EnableRoots>("BirdRootsSwitch").enabled);
            EXPECT_TRUE(w.Object("BirdRoots").activeSelf());
            EXPECT_TRUE(w.Get<CrowActions>("AmbientCrow").flyoff);
            EXPECT_TRUE(w.Get<CrowActions>("CrowHigh").flyoff);
            EXPECT_FALSE(w.Get<CrowActions>("PeckingCrow").flyoff);
            EXPECT_TRUE(w.Get<BirdCollisions>("SwoopCrow").Flying);
            EXPECT_TRUE(w.Get<destroyCrows>("CrowBurner").burnCrows);
            EXPECT_THROW(w.Object("ShotCrow"), std::exception);
            EXPECT_THROW(w.Object("CrowBody"), std::exception);
            EXPECT_THROW(w.Object("OlderCrowBody"), std::exception);
        },
        "creatures.json", true,
        // The older fader's black hides him on purpose.
        [](World& w) { return w.frame() >= 640; });
}

TEST(DemoView, TheHerosBodyStaysInThePicturePastTheChasersAndWithTheDragonfly) {
    PlayInView(
        "kit-enemies.json", 830,
        [](World& w, float furthest) {
            // A new game, as `corvel run` plays it: after the intro he jumped over both chasers to the
            // dragonfly, held it with the gun (its holder rode with it away from its start) and let it go,
            // then walked back into a chaser, which hurt him.
            EXPECT_GT(furthest, 40);
            EXPECT_GT(
                Vector3::Distance(w.Object("DragonFlyHolder").transform().position(), Vector3(52, 6, 0)), 2);
            EXPECT_FALSE(w.Get<PickupScript>("DragonFly").pickedup);
            EXPECT_LE(w.Get<Health>("Player").currentHealth, 0);
        },
        "creatures.json", true);
}

TEST(DemoView, TheHerosBodyStaysInThePictureCarryingTheSheepThroughTheFireToTheWater) {
    PlayInView(
        "sheep.json", 1120,
        [](World& w, float) {
            // The sheep was lit in the fire bowl and carried into the water tank in time: put out, alive.
            const auto& sheep = w.Get<sheepShenanigans>("SwimSheep");
            int lit = 0;
            for (const auto& e : w.Events("audio.start"))
                lit += e.data["path"] == "event:/Environment/ENV_Sheep_On_Fire_Start";
            EXPECT_EQ(lit, 1);
            EXPECT_FALSE(sheep.onFire);
            EXPECT_FALSE(sheep.sheepDead);
            EXPECT_TRUE(sheep.inWater);
            EXPECT_NEAR(w.Object("SwimSheep").transform().position().x, 72, 1.5f);
            // He walked on past the sound stopper, which faded the sheep's bleat out.
            EXPECT_GT(w.Get<platform::CapsuleCollider>("Player").bounds().center.x, 128);
            EXPECT_NE(sheep.SheepBaa.playbackState(), platform::PlaybackState::Playing);
        },
        "creatures.json");
}

TEST(DemoView, TheHerosBodyStaysInThePictureWatchingThePondFishHuntTheDragonfly) {
    PlayInView(
        "pond.json", 700,
        [](World& w, float furthest) {
            // A new game: after the intro he walked to the pond's bank and stayed out of the water, while
            // the fish ran their hunt for the dragonfly over the middle (each of the four sounds its bite)
            // clear of the swings at the sides, and the fly hovers there still.
            EXPECT_GT(furthest, 28);
            EXPECT_LT(w.Get<platform::CapsuleCollider>("Player").bounds().center.x, 37);
            int chomps = 0;
            for (const auto& e : w.Events("audio.oneshot"))
                chomps += e.data["path"] == "event:/Environment/ENV_Fish_Chomp";
            EXPECT_GE(chomps, 4);
            EXPECT_FALSE(w.Get<fish>("MainFish").fishCaughtSwing);
            const auto& fly = w.Get<dragonFly>("DragonFly");
            EXPECT_LT(Vector3::Distance(w.Object("DragonFly").transform().position(), fly.startPos), 4);
        },
        "pond.json", true);
}

TEST(DemoView, TheHerosBodyStaysInThePictureWalkingIntoTheEnding) {
    PlayInView(
        "ending.json", 4400,
        [](World& w, float furthest) {
            // He walked the creatures level to the ending's trigger, which played through to the title.
            EXPECT_GT(furthest, 279);
            EXPECT_EQ(platform::SceneManager::activeSceneIndex(), 0);
            EXPECT_TRUE(w.Logged("Loading complete"));
        },
        "creatures.json", false,
        // Checked until the ending starts: from its first frame on its own camera shows its set far from
        // the hero, and later the title.
        [](World& w) { return w.Get<endScene>("EndSceneStarter").disablePlayer; });
}

TEST(DemoView, TheHerosBodyStaysInThePictureThroughTheFirstBossFightsOpening) {
    PlayInView(
        "boss-one.json", 1000,
        [](World& w, float furthest) {
            // A new game: he ran into the arena, which closed behind him and woke the boss, and stood on the
            // middle plate, whose open flaps let the shelf's rocks fly to the head: the first hit, taken
            // before the raised hammer came down. Then the boss swept its laser over his head and laughed.
            auto& boss = w.Get<bossOne>("BossOne");
            EXPECT_GT(furthest, 68);
            EXPECT_TRUE(boss.startBoss);
            EXPECT_TRUE(boss.firstHit);
            EXPECT_TRUE(w.Object("BossCloseLeft").activeSelf());
            EXPECT_EQ(w.Get<GUIDeaths>("GUIDeaths").deathTotal, 0);
            EXPECT_NEAR(w.Get<platform::CapsuleCollider>("Player").bounds().center.x, 70, 1.5f);
        },
        "boss-one.json", true);
}

} // namespace
