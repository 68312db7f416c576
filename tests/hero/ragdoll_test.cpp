// The hero's ragdoll: one per crushing death where he stood, in his pose, with his own meshes hidden; gone
// again at the respawn; one for a scene's crow grab; and the body that carries a ragdoll off to the left.
#include <gtest/gtest.h>

#include "hero/Entity.h"
#include "hero/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/hero/HazardScene.h"

using platform::testing::World;

namespace {

// The hazard level with a crusher at x = 20 and a ragdoll template whose "Mesh" bone is the namesake of
// the hero's mesh; `entity` holds more keys for the hero's Entity.
std::unique_ptr<World> RagdollLevel(const std::string& entity = "") {
    hazardtest::Options o;
    o.extra = R"([{"name": "Crusher", "position": [20, 1, 0],
        "components": [{"type": "BoxCollider", "size": [1, 3, 3]}, {"type": "killbox"}]}])";
    platform::Json s = platform::Json::parse(hazardtest::Scene(o));
    for (auto& ob : s["objects"])
        if (ob["name"] == "Player")
            for (auto& c : ob["components"])
                if (c["type"] == "Entity") {
                    c["ragdoll"] = "Ragdoll";
                    if (!entity.empty()) c.update(platform::Json::parse(entity));
                }
    s["templates"].push_back(platform::Json::parse(R"({"name": "Ragdoll", "components": [{"type": "Ragdoll"}],
        "children": [{"name": "Mesh", "position": [0, 1, 0]}, {"name": "Limb", "rotation": [0, 0, 45]}]})"));
    return std::make_unique<World>(s.dump());
}

std::vector<Ragdoll*> Ragdolls() {
    std::vector<Ragdoll*> out;
    for (Ragdoll* r : platform::FindObjectsOfType<Ragdoll>())
        if (!r->gameObject().isTemplate()) out.push_back(r);
    return out;
}

bool MeshesShown(World& w) {
    return w.Object("Player/Mesh").activeSelf() && w.Object("Player/Cannon").activeSelf() &&
           w.Get<platform::SkinnedMeshRenderer>("Player/BagFull").enabled() &&
           w.Get<platform::SkinnedMeshRenderer>("Player/BagEmpty").enabled();
}

TEST(Ragdolls, ACrushingDeathLeavesOneRagdollInTheHerosPoseAndTheRespawnTakesItAway) {
    auto w = RagdollLevel();
    w->Step(3);
    Transform& hero = w->Object("Player").transform();
    w->Object("Player/Mesh").transform().SetLocalEulerAngles(Vector3(0, 0, 30));
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE(life);
        hero.SetPosition(Vector3(19.2f, 1, 0));
        w->Step();
        const Vector3 at = hero.position();
        const Quaternion facing = hero.rotation();
        const Quaternion meshPose = w->Object("Player/Mesh").transform().rotation();
        w->Step();
        ASSERT_TRUE(w->Get<Entity>("Player").isCreated);
        auto made = Ragdolls();
        ASSERT_EQ(made.size(), 1u);
        Transform& doll = made[0]->transform();
        EXPECT_EQ(made[0]->gameObject().name, "Ragdoll(Clone)");
        EXPECT_LT(Vector3::Distance(doll.position(), at - Vector3(0, 1, 0)), 0.05f);
        EXPECT_LT(Quaternion::Angle(doll.rotation(), facing), 0.5f);
        // The namesake bone takes the pose's world angles; a bone without one keeps its own.
        EXPECT_LT(Quaternion::Angle(doll.Find("Mesh")->rotation(), meshPose), 0.5f);
        EXPECT_LT(Quaternion::Angle(doll.Find("Limb")->localRotation(), Quaternion::Euler(0, 0, 45)), 0.5f);
        EXPECT_FALSE(MeshesShown(*w));
        // The death waits about two seconds with the ragdoll marker up: still one ragdoll.
        w->StepSeconds(1);
        EXPECT_EQ(Ragdolls().size(), 1u);
        while (!w->Get<lifeControl>("Player").noOneCanSee && w->time() < 60)
            w->Step();
        w->Step(2);
        EXPECT_TRUE(Ragdolls().empty());
        EXPECT_FALSE(w->Get<Entity>("Player").isCreated);
        EXPECT_TRUE(MeshesShown(*w));
        w->StepSeconds(1);
    }
    EXPECT_TRUE(w->Logs(platform::LogLevel::Error).empty());
}

TEST(Ragdolls, ACrowGrabSetInTheSceneMakesOneRagdollInTheFirstFrame) {
    auto w = RagdollLevel(R"({"crowGrab": true})");
    w->Step();
    EXPECT_FALSE(w->Get<Entity>("Player").crowGrab);
    EXPECT_TRUE(w->Get<Entity>("Player").isCreated);
    w->Step(5);
    EXPECT_EQ(Ragdolls().size(), 1u);
}

TEST(Ragdolls, ARagdollCarrierMovesItsBodyLeftAtTwelve) {
    World w(R"({"scene": "carry", "objects": [{"name": "Doll", "position": [0, 5, 0], "components": [
        {"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider"}, {"type": "ragdollVelocity"}]}]})");
    w.StepSeconds(1);
    EXPECT_EQ(w.Get<platform::Rigidbody>("Doll").velocity(), Vector3(-12, 0, 0));
    EXPECT_NEAR(w.Object("Doll").transform().position().x, -12, 0.5f);
}

} // namespace
