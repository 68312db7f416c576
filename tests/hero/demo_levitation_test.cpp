// The demo level's gun as `corvel run` plays it with data/scripts/levitate-and-shoot.json, a new game
// whose script waits out the intro: the hero meets the dog, aims at the crate on the shelf and lifts it
// onto the arc, shoots it away (it comes back once lost), lifts it again and drops it with the laser sight
// on it, then shoots the target on the other shelf, which flies off and comes back; the hero stays in the
// picture all along.
#include <gtest/gtest.h>

#include "SourceDir.h"
#include "hero/GrabPickups.h"
#include "hero/PickupScript.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/runtime/InputScript.h"
#include "platform/testing/World.h"

using platform::testing::World;

namespace {

const std::string kData = std::string(CORVEL_SOURCE_DIR) + "/data/";

struct Moment {
    int frame = -1;
    void Mark(int f) {
        if (frame < 0) frame = f;
    }
};

int OneShot(const World& w, const std::string& path) {
    for (const auto& e : w.Events("audio.oneshot"))
        if (e.data["path"] == path) return e.frame;
    return -1;
}

TEST(DemoLevitation, TheScriptLiftsShootsAwayAndDropsTheCrateAndShootsTheTarget) {
    auto w = World::FromFile(kData + "scenes/demo.json");
    const auto script = platform::InputScript::ParseFile(kData + "scripts/levitate-and-shoot.json");
    auto& crate = w->Get<PickupScript>("LiftCrate");
    auto& grab = w->Get<GrabPickups>("Player/grabBox");
    const Transform& lift = w->Object("liftPos").transform();
    const Transform& center = w->Object("Player/LiftCenter").transform();
    const Vector3 crateStart = w->Object("LiftCrate").transform().position();
    const Vector3 targetStart = w->Object("ShootTarget").transform().position();
    const auto& beam = w->Get<platform::LineRenderer>("Player/Laser");
    Moment lifted, onArc, shotAway, crateBack, laserOnLiftedCrate, targetHit, targetBack;
    int outOfView = 0, lastLaserOnLiftedCrate = -1;
    for (int f = 1; f <= 960; ++f) {
        script.Apply(f);
        w->Step();
        const Vector3 c = w->Object("LiftCrate").transform().position();
        const Vector3 t = w->Object("ShootTarget").transform().position();
        if (crate.pickedup) lifted.Mark(f);
        if (crate.pickedup && grab.isRaycastLifting &&
            std::abs(Vector3::Distance(lift.position(), center.position()) - 15) < 1e-3f &&
            Vector3::Distance(c, lift.position()) < 0.1f)
            onArc.Mark(f);
        if (onArc.frame > 0 && c.y > crateStart.y + 20) shotAway.Mark(f);
        if (shotAway.frame > 0 && c == crateStart) crateBack.Mark(f);
        if (crate.pickedup && beam.isLive()) {
            laserOnLiftedCrate.Mark(f);
            lastLaserOnLiftedCrate = f;
        }
        if (Vector3::Distance(t, targetStart) > 20) targetHit.Mark(f);
        if (targetHit.frame > 0 && Vector3::Distance(t, targetStart) < 0.2f) targetBack.Mark(f);
        // In the picture from the intro's hand-over on, when the script's input starts.
        const Vector3 v =
            platform::Camera::main()->WorldToViewportPoint(w->Object("Player").transform().position());
        if (f > 180 && !(v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f)) ++outOfView;
    }
    EXPECT_GT(lifted.frame, 380);
    EXPECT_GT(onArc.frame, lifted.frame);
    EXPECT_GT(shotAway.frame, 500);
    EXPECT_GT(crateBack.frame, shotAway.frame);
    EXPECT_LT(crateBack.frame, 620);
    // While a levitation is aimed the laser is hidden; from the drop it shows, and the crate lets go of the
    // spring a frame later. The README's screenshot is of frame 751.
    EXPECT_EQ(laserOnLiftedCrate.frame, 750);
    EXPECT_EQ(lastLaserOnLiftedCrate, 751);
    EXPECT_GT(targetHit.frame, 810);
    EXPECT_GT(targetBack.frame, targetHit.frame);
    EXPECT_EQ(outOfView, 0);
    // The trace shows both: the box attraction of the levitation and the gun's shot.
    EXPECT_EQ(OneShot(*w, "event:/Corvel/Corvel_Electricity_Box_Attraction"), lifted.frame - 1);
    EXPECT_GT(OneShot(*w, "event:/Corvel/Corvel_Gun"), 800);
    EXPECT_TRUE(w->Logs(platform::LogLevel::Warning).empty());
}

} // namespace
