#pragma once
// A small level with what the level start needs: the hero's test level (tests/hero) with hit points, the
// death statistics, "MAIN CONTROLLER" with the loader, the chapter start points as named objects, the
// objects the intro fall finds and its template (the pause menu switched off: only its pause lock is read
// and written here). Preferences are written before the level loads, as the
// title or the checkpoint selector would have left them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "flow/gameLoader.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/World.h"
#include "tests/hero/HazardScene.h"

namespace leveltest {

// The x of each chapter's start point, by chapter number; all stand on the ground at y = 1.
constexpr float kChapterX[7] = {-60, -40, -20, 20, 40, 60, 80};
// Where the loader stands: the fallback of every missing saved coordinate.
const Vector3 kController(5, 3, 0.5f);

struct Options {
    std::string loader;        // extra gameLoader keys, e.g. R"(, "forceTutorials": true)"
    bool chapterPoints = true; // the seven named start points
    std::string extra;         // more objects, as a JSON array text
    std::string introTemplate; // the intro fall's template; empty: the standard one
    float introHeight = 300;
};

inline std::string IntroTemplate(float height) {
    return R"({"name": "IntroSequence", "position": [-695, )" + platform::Json(height).dump() + R"(, 9.5],
     "components": [{"type": "corvelFall", "myCamera": "IntroSequence/IntroCamera",
                     "segmentTwoCam": "IntroSequence/IntroCamera", "corvel": "IntroSequence/Figure",
                     "corvelMesh": "IntroSequence/Figure/FigureMesh", "black": "IntroSequence/IntroCamera/Black"}],
     "children": [
       {"name": "IntroCamera", "position": [0, 5, -280], "children": [
         {"name": "Black", "components": [{"type": "MeshRenderer", "materials": [{"color": [0, 0, 0, 1]}]}]}]},
       {"name": "Figure", "children": [{"name": "FigureMesh"}]}]})";
}

inline std::string Scene(const Options& o = {}) {
    hazardtest::Options h;
    std::string extra = R"([
      {"name": "MAIN CONTROLLER", "position": [5, 3, 0.5],
       "components": [{"type": "gameLoader", "introSequence": "IntroSequence", "controlsUI": "controlsAllGrp",
                       "moveTutor": "MoveTutorial")" +
                        o.loader + R"(}]},
      {"name": "PauseMenu", "components": [{"type": "pauseMenu", "enabled": false}]},
      {"name": "MoveTutorial", "components": [{"type": "MoveTutorial"}]},
      {"name": "controlsAllGrp"},
      {"name": "Chapter01"})";
    if (o.chapterPoints) {
        const char* names[7] = {"CheckPoint0",  "CheckPoint7",  "CheckPoint13", "CheckPoint21",
                                "CheckPoint32", "CheckPoint38", "CheckPoint45"};
        for (int i = 0; i < 7; ++i)
            extra += R"(, {"name": ")" + std::string(names[i]) + R"(", "position": [)" +
                     platform::Json(kChapterX[i]).dump() + ", 1, 0]}";
    }
    if (!o.extra.empty()) {
        platform::Json more = platform::Json::parse(o.extra);
        for (const auto& m : more)
            extra += ", " + m.dump();
    }
    extra += "]";
    h.extra = extra;
    platform::Json s = platform::Json::parse(hazardtest::Scene(h));
    for (auto& ob : s["objects"])
        if (ob["name"] == "Player")
            ob["children"].push_back(platform::Json::parse(R"({"name": "Corvel_Loops_JNT_Baked_v01",
                "components": [{"type": "Animator", "controller": {"parameters": [{"name": "wakeUp"},
                {"name": "standUp"}]}}]})"));
    // Beside the hero level's own templates (the gun's bullet).
    s["templates"].push_back(
        platform::Json::parse(o.introTemplate.empty() ? IntroTemplate(o.introHeight) : o.introTemplate));
    return s.dump();
}

// A level loaded after `keys` wrote the preferences.
class Level : public ::testing::Test {
protected:
    std::unique_ptr<platform::testing::World> world;
    void Start(const std::function<void()>& keys, const Options& o = {}) {
        world.reset(); // one engine at a time: the old one must be gone before the next is made
        world = std::make_unique<platform::testing::World>();
        keys();
        world->Load(Scene(o), "level.json");
    }
    Vector3 Hero() { return world->Object("Player").transform().position(); }
    Vector3 Dog() { return world->Object("TUVO").transform().position(); }
    gameLoader& loader() { return world->Get<gameLoader>("MAIN CONTROLLER"); }
};

inline void Continue(Vector3 at, int haveTuvo = 0) {
    using platform::Preferences;
    Preferences::SetInt("canload", 1);
    Preferences::SetInt("loadChapter", -1);
    Preferences::SetFloat("x", at.x);
    Preferences::SetFloat("y", at.y);
    Preferences::SetFloat("z", at.z);
    Preferences::SetInt("haveTuvo", haveTuvo);
}

inline void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace leveltest
