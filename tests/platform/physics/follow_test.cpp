// Bodies and colliders below a simulated body: what follows it after each step and what keeps its own pose.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Prelude.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/World.h"

using platform::Collider;
using platform::Rigidbody;
using platform::testing::World;

namespace {

int StepIndex() {
    return static_cast<int>(std::lround(Time::fixedTime() / 0.02));
}

struct ZoneEntry {
    std::string kind, other;
    int step = 0;
};

std::vector<ZoneEntry>& ZoneJournal() {
    static std::vector<ZoneEntry> j;
    return j;
}

class ZoneLog : public Behaviour {
public:
    void OnTriggerBegin(Collider& c) override {
        ZoneJournal().push_back({"enter", c.gameObject().name, StepIndex()});
    }
    void OnTriggerEnd(Collider& c) override {
        ZoneJournal().push_back({"exit", c.gameObject().name, StepIndex()});
    }
};
PLATFORM_REGISTER(ZoneLog, platform::Behaviour)

// What the objects read at the start of each step, that is after the previous one.
struct Snapshot {
    int step = 0;
    Vector3 parent;
    Quaternion parentRotation;
    Vector3 probe, probeLocal, probeBounds;
    Quaternion probeRotation;
    Vector3 rider, riderBounds;
    bool riderSleeping = false;
};

std::vector<Snapshot>& Snapshots() {
    static std::vector<Snapshot> s;
    return s;
}

Bounds BoundsOf(GameObject* g) {
    Collider* c = g ? g->GetComponentInChildren<Collider>() : nullptr;
    return c ? c->bounds() : Bounds();
}

// On the parent: records its pose and that of the objects named by probe and rider.
class PoseLog : public Behaviour {
public:
    std::string probe, rider;
    void OnStep() override {
        Snapshot s;
        s.step = StepIndex();
        s.parent = transform().position();
        s.parentRotation = transform().rotation();
        if (GameObject* p = GameObject::Find(probe)) {
            s.probe = p->transform().position();
            s.probeLocal = p->transform().localPosition();
            s.probeRotation = p->transform().rotation();
            s.probeBounds = BoundsOf(p).center;
        }
        if (GameObject* r = rider.empty() ? nullptr : GameObject::Find(rider)) {
            s.rider = r->transform().position();
            s.riderBounds = BoundsOf(r).center;
            s.riderSleeping = r->GetComponent<Rigidbody>()->IsSleeping();
        }
        Snapshots().push_back(s);
    }
};
PLATFORM_REGISTER(PoseLog, platform::Behaviour, FIELDS(probe, rider))

// Moves its kinematic body once, at a given step, to a world pose.
class MoveOnce : public Behaviour {
public:
    int atStep = 0;
    Vector3 target;
    Vector3 turn; // Euler degrees
    void OnStep() override {
        if (StepIndex() != atStep) return;
        auto* rb = gameObject().GetComponent<Rigidbody>();
        rb->MovePosition(target);
        rb->MoveRotation(Quaternion::Euler(turn));
    }
};
PLATFORM_REGISTER(MoveOnce, platform::Behaviour, FIELDS(atStep, target, turn))

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tolerance, const char* what,
                                int step) {
    if (Vector3::Distance(a, b) < tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " at step " << step << ": (" << a.x << ", " << a.y << ", "
                                         << a.z << ") against (" << b.x << ", " << b.y << ", " << b.z << ")";
}

struct FollowTest : ::testing::Test {
    void SetUp() override {
        ZoneJournal().clear();
        Snapshots().clear();
    }
};

TEST_F(FollowTest, WhatRidesOnAMovingBodyFollowsItAndEntersAZoneWhenItGetsThere) {
    // The parent slides along x at 2 m/s from x = -3 at floor height; what rides 3 m above it meets the
    // zone (half extent 1 at (0, 3, 0)), which the parent itself passes under. A sphere of radius 0.5
    // overlaps the zone for x in (-1.5, 1.5); the contacts of step k come from the pose after step k-1,
    // x(38) = -1.48 and x(113) = 1.52.
    struct Row {
        const char* name;
        const char* rider;     // objects below the parent
        const char* touches;   // the object whose collider the zone reports
        bool reparent = false; // loaded beside the parent and made its child at run time: older than it
    };
    const char* trigger = R"({"type": "SphereCollider", "isTrigger": true, "radius": 0.5})";
    const Row rows[] = {
        {"a kinematic child with a trigger",
         R"({"name": "Probe", "position": [0, 3, 0], "components": [%T, {"type": "Rigidbody", "isKinematic": true}]})",
         "Probe"},
        {"a kinematic child older than its parent",
         R"({"name": "Probe", "position": [-3, 3, 0], "components": [%T, {"type": "Rigidbody", "isKinematic": true}]})",
         "Probe", true},
        {"a kinematic child whose trigger sits on its own child",
         R"({"name": "Probe", "position": [0, 3, 0], "components": [{"type": "Rigidbody", "isKinematic": true}],
             "children": [{"name": "Eye", "components": [%T]}]})",
         "Eye"},
        {"a trigger without a body of its own",
         R"({"name": "Probe", "position": [0, 3, 0], "components": [%T]})", "Probe"},
        {"a solid collider of the parent's compound",
         R"({"name": "Probe", "position": [0, 3, 0], "components": [{"type": "SphereCollider", "radius": 0.5}]})",
         "Probe"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ZoneJournal().clear();
        Snapshots().clear();
        std::string rider = row.rider;
        if (auto at = rider.find("%T"); at != std::string::npos) rider.replace(at, 2, trigger);
        std::string parent = R"({"name": "Parent", "position": [-3, 0, 0], "components": [
                {"type": "SphereCollider", "radius": 0.5},
                {"type": "Rigidbody", "useGravity": false, "velocity": [2, 0, 0]},
                {"type": "PoseLog", "probe": "Probe"}])";
        std::string objects =
            R"({"name": "Zone", "position": [0, 3, 0], "components": [{"type": "BoxCollider",
                "isTrigger": true, "size": [2, 2, 2]}, {"type": "ZoneLog"}]}, )";
        if (row.reparent)
            objects += rider + ", " + parent + "}";
        else
            objects += parent + R"(, "children": [)" + rider + "]}";
        World w(R"({"objects": [)" + objects + "]}");
        if (row.reparent) w.Object("Probe").transform().SetParent(&w.Object("Parent").transform());
        w.StepSeconds(2.5);

        EXPECT_GT(Snapshots().size(), 120u);
        // The first step that goes wrong tells the story.
        for (const Snapshot& s : Snapshots()) {
            auto ok = Near(s.probe, s.parent + Vector3(0, 3, 0), 1e-4f, "probe", s.step);
            if (ok) ok = Near(s.probeBounds, s.probe, 1e-3f, "probe's collider", s.step);
            EXPECT_TRUE(ok);
            if (!ok) break;
        }
        const auto& zone = ZoneJournal();
        EXPECT_EQ(zone.size(), 2u);
        if (zone.size() == 2u) {
            EXPECT_EQ(zone[0].kind, "enter");
            EXPECT_EQ(zone[0].other, row.touches);
            EXPECT_EQ(zone[0].step, 39);
            EXPECT_EQ(zone[1].kind, "exit");
            EXPECT_EQ(zone[1].step, 114);
        }
        // Queries between steps find it where it is now.
        const Vector3 at = w.Object("Probe").transform().position();
        bool found = false;
        for (Collider* c : platform::Physics::OverlapSphere(at, 0.05f))
            found |= c->gameObject().name == row.touches;
        EXPECT_TRUE(found);
    }
}

TEST_F(FollowTest, AKinematicChildFollowsUnlessMovedAndADynamicChildIsSimulated) {
    // The parent slides and spins; Probe (kinematic, solid) rides 3 m to its side and is moved to a world
    // pose once; Rider (dynamic, at rest, no gravity) sits above it and must stay where it is.
    struct Row {
        const char* name;
        bool reparent; // the children are older than the parent's body
    };
    const Row rows[] = {{"children loaded below the parent", false},
                        {"children older than the parent", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Snapshots().clear();
        std::string children = R"({"name": "Probe", "position": [0, 0, 3], "components": [
                {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true},
                {"type": "MoveOnce", "atStep": 20, "target": [5, 1, -2], "turn": [0, 45, 0]}]},
            {"name": "Rider", "position": [3, 3, 0], "components": [{"type": "SphereCollider", "radius": 0.5},
                {"type": "Rigidbody", "useGravity": false}]})";
        std::string parent = R"({"name": "Parent", "components": [{"type": "SphereCollider", "radius": 0.5},
                {"type": "Rigidbody", "useGravity": false, "velocity": [2, 0, 0], "angularVelocity": [0, 1, 0]},
                {"type": "PoseLog", "probe": "Probe", "rider": "Rider"}])";
        std::string objects =
            row.reparent ? children + ", " + parent + "}" : parent + R"(, "children": [)" + children + "]}";
        World w(R"({"objects": [)" + objects + "]}");
        if (row.reparent)
            for (const char* name : {"Probe", "Rider"})
                w.Object(name).transform().SetParent(&w.Object("Parent").transform());
        w.StepSeconds(3.0);

        EXPECT_GT(Snapshots().size(), 140u);
        Vector3 local(0, 0, 3);
        for (const Snapshot& s : Snapshots()) {
            ::testing::AssertionResult ok = ::testing::AssertionSuccess();
            if (s.step == 21) {
                // The move's step: the target holds in world space, whatever the parent did.
                ok = Near(s.probe, Vector3(5, 1, -2), 1e-4f, "moved probe", s.step);
                EXPECT_LT(Quaternion::Angle(s.probeRotation, Quaternion::Euler(0, 45, 0)), 0.05f);
                local = s.probeLocal;
            } else {
                // Otherwise it keeps its place on the parent.
                ok = Near(s.probe, s.parent + s.parentRotation * local, 1e-3f, "probe", s.step);
            }
            if (ok) ok = Near(s.probeBounds, s.probe, 1e-3f, "probe's collider", s.step);
            if (ok) ok = Near(s.rider, Vector3(3, 3, 0), 1e-4f, "rider", s.step);
            if (ok) ok = Near(s.riderBounds, Vector3(3, 3, 0), 1e-4f, "rider's collider", s.step);
            EXPECT_TRUE(ok);
            if (!ok) break;
        }
        EXPECT_GT(Vector3::Distance(local, Vector3(0, 0, 3)), 1.f);
        // The parent turned well round, and the rider went to sleep on the way.
        if (Snapshots().empty()) continue;
        EXPECT_GT(Quaternion::Angle(Snapshots().back().parentRotation, Quaternion::identity()), 60.f);
        EXPECT_TRUE(Snapshots().back().riderSleeping);
    }
}

} // namespace
