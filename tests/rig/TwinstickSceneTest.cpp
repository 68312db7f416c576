// The twin-stick scene played by its script: the character walks, turns, aims and fires at the targets,
// and stays inside the main camera's picture in every frame, at the game's 16:9 and at a narrower 4:3.
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "SourceDir.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/runtime/InputScript.h"
#include "platform/testing/World.h"
#include "rig/AutoFire2D.h"
#include "rig/Health.h"

using platform::testing::World;

namespace {

const std::string kRoot = CORVEL_SOURCE_DIR;

// The low three bits of i pick the signs of the x, y and z extents, so the eight values cover each
// sign combination once: i = 5 is binary 101 and gives +x, -y, +z.
std::array<Vector3, 8> Corners(const platform::Bounds& b) {
    std::array<Vector3, 8> c;
    for (int i = 0; i < 8; ++i)
        c[static_cast<size_t>(i)] =
            b.center + Vector3(i & 1 ? b.extents.x : -b.extents.x, i & 2 ? b.extents.y : -b.extents.y,
                               i & 4 ? b.extents.z : -b.extents.z);
    return c;
}

TEST(TwinstickScene, TheScriptWalksAimsAndFiresWithTheCharacterInView) {
    World w;
    w.LoadFile(kRoot + "/data/scenes/twinstick.json");
    // Kept before the loop starts switching the resolution, so that the game's own size can be put
    // back.
    const int screenWidth = platform::Screen::width();
    const int screenHeight = platform::Screen::height();
    const auto script = platform::InputScript::ParseFile(kRoot + "/data/scripts/twinstick.json");
    const auto& body = w.Get<platform::CapsuleCollider>("Hero");
    const auto& gun = w.Get<TwinStick::AutoFire2D>("Hero/Gun");
    const std::array<std::array<int, 2>, 2> pictures{{{320, 180}, {240, 180}}};
    std::array<int, 2> outOfView{0, 0};
    std::string firstMiss;
    int firingFrames = 0;
    float furthestX = 0, furthestZ = 0;
    for (int f = 1; f <= 330; ++f) {
        script.Apply(f);
        // Each step must run at the game's own size; without this it would run at 240x180, the
        // last picture measured in the frame before.
        platform::Screen::SetResolution(screenWidth, screenHeight, false);
        w.Step();
        if (gun.firing) ++firingFrames;
        const platform::Bounds b = body.bounds();
        furthestX = std::max(furthestX, b.center.x);
        furthestZ = std::max(furthestZ, b.center.z);
        for (size_t p = 0; p < pictures.size(); ++p) {
            // One step is measured in both pictures: the resolution changes between projections
            // while the simulation stands still.
            platform::Screen::SetResolution(pictures[p][0], pictures[p][1], false);
            const platform::Camera* camera = platform::Camera::main();
            ASSERT_NE(camera, nullptr);
            bool inside = true;
            for (const Vector3& c : Corners(b)) {
                const Vector3 v = camera->WorldToViewportPoint(c);
                // A corner on the very edge counts as outside. The depth test is needed because a
                // point behind the camera can still project to x and y between 0 and 1.
                inside = inside && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > camera->nearClipPlane;
            }
            // The postfix increment counts each frame with a miss, but the text is built just for
            // a picture's first one.
            if (!inside && outOfView[p]++ == 0) {
                std::ostringstream where;
                where << "frame " << f << ", " << pictures[p][0] << "x" << pictures[p][1] << ": hero at "
                      << b.center.x << ", " << b.center.z;
                firstMiss = where.str();
            }
        }
    }
    platform::Screen::SetResolution(screenWidth, screenHeight, false);
    EXPECT_EQ(outOfView[0], 0) << firstMiss;
    EXPECT_EQ(outOfView[1], 0) << firstMiss;
    EXPECT_TRUE(w.Logs(platform::LogLevel::Error).empty());
    // It went somewhere, fired and stopped firing, and hit something.
    EXPECT_GT(furthestX, 3);
    EXPECT_GT(furthestZ, 2);
    EXPECT_GT(firingFrames, 60);
    EXPECT_FALSE(gun.firing);
    // The damage is summed over the three targets, so a hit on one of them is enough, while the
    // health limits are checked on each.
    float damage = 0;
    for (const char* name : {"TargetNorth", "TargetEast", "TargetWest"}) {
        const auto& h = w.Get<TwinStick::Health>(name);
        EXPECT_GE(h.health, 0);
        EXPECT_LE(h.health, h.maxHealth);
        damage += h.maxHealth - h.health;
    }
    EXPECT_GT(damage, 0);
}

} // namespace
