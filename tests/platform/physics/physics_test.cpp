// Bodies, forces, freezes, drag, kinematic pushing and determinism, through the real frame loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/Prelude.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/World.h"

using platform::ForceMode;
using platform::Rigidbody;
using platform::testing::World;

namespace {

// Applies one request in its first step and records what the body reads around it.
class Kick : public Behaviour {
public:
    // World-space force or torque in the units of the chosen mode, handed to the body once.
    Vector3 amount;
    // Numeric ForceMode, kept as an int so that the scene JSON can set it; OnStep casts it back
    // without a range check, so a row must give a valid value.
    int mode = 0;
    bool torque = false;
    // Readings around the request: before and sameStep come from the same callback, on either side
    // of it, nextStep from the following callback, after physics has applied it. A difference
    // between the first two would mean the request took effect at once.
    Vector3 before, sameStep, nextStep;
    int steps = 0;
    // The request goes out in the first callback alone. The second reads the result, and later
    // callbacks change nothing but the counter, so a test may run extra steps without disturbing
    // nextStep.
    void OnStep() override {
        auto* rb = gameObject().GetComponent<Rigidbody>();
        ++steps;
        if (steps == 1) {
            before = rb->velocity();
            if (torque)
                rb->AddTorque(amount, static_cast<ForceMode>(mode));
            else
                rb->AddForce(amount, static_cast<ForceMode>(mode));
            sameStep = rb->velocity();
        } else if (steps == 2) {
            nextStep = torque ? rb->angularVelocity() : rb->velocity();
        }
    }
};
// The registered fields are the ones the scenes set; the readings and the counter stay out of the
// list because the component fills them itself.
PLATFORM_REGISTER(Kick, platform::Behaviour, FIELDS(amount, mode, torque))

// Pushes every step: off-centre forces with all components, torques, impulses, and optionally a raw
// velocity write with a component on a frozen axis.
class Pusher : public Behaviour {
public:
    bool writeVelocity = false;
    // Step counter that drives the push pattern; using it instead of a clock or random numbers
    // gives the same pushes on each run.
    int n = 0;
    // Sine and cosine at different rates keep the force, its point of attack and the torque
    // changing, so each axis gets pushed in both directions. Acting off-centre, the force also
    // produces torque, which tests the rotation freezes through a second route.
    void OnStep() override {
        auto* rb = gameObject().GetComponent<Rigidbody>();
        ++n;
        float s = std::sin(n * 0.37f), c = std::cos(n * 0.23f);
        Vector3 p = transform().position();
        rb->AddForceAtPosition(Vector3(3 * s, 2 * c, 4 * c), p + Vector3(0.4f, 0.3f * s, -0.2f));
        rb->AddTorque(Vector3(2 * c, 1.5f * s, 3 * s));
        // In a 4 s run of 200 steps this gives 8 impulses on top of the continuous forces.
        if (n % 25 == 0)
            rb->AddForceAtPosition(Vector3(1, 1, 2), p + Vector3(0.5f, 0.5f, 0.5f), ForceMode::Impulse);
        // A direct write bypasses the force queue, so the freezes have to hold against it as well.
        // It comes every tenth step, 20 times in 4 s.
        if (writeVelocity && n % 10 == 0) rb->SetVelocity(Vector3(1, 0.5f, 1));
    }
};
PLATFORM_REGISTER(Pusher, platform::Behaviour, FIELDS(writeVelocity))

// Moves a kinematic body at a constant speed along x.
class Mover : public Behaviour {
public:
    // Metres per second; one step of 0.02 s at speed 2 asks for a move of 0.04 m.
    float speed = 1.f;
    void OnStep() override {
        auto* rb = gameObject().GetComponent<Rigidbody>();
        // The target is built from the body's current position, not from a stored path, so
        // whatever else moved the body since the last step is kept and this move adds to it.
        rb->MovePosition(rb->position() + Vector3(speed * Time::deltaTime(), 0, 0));
    }
};
PLATFORM_REGISTER(Mover, platform::Behaviour, FIELDS(speed))

// Puts its object below another as the scene starts.
class JoinParent : public Behaviour {
public:
    Ref<GameObject> parent;
    // Done at start and not in the scene's nesting, so the object already exists on its own before
    // it gets a parent. That gives the rider test a child made before its mover.
    void OnStart() override { transform().SetParent(&parent->transform()); }
};
PLATFORM_REGISTER(JoinParent, platform::Behaviour, FIELDS(parent))

// Records the body's pose and vertical speed before every physics step, i.e. after the one before.
class StepLog : public Behaviour {
public:
    // Parallel arrays with one entry per step. Entry 0 is the state before the first step, and
    // entry i the state after i steps.
    std::vector<float> x, y, vy;
    void OnStep() override {
        x.push_back(transform().position().x);
        y.push_back(transform().position().y);
        vy.push_back(gameObject().GetComponent<Rigidbody>()->velocity().y);
    }
};
PLATFORM_REGISTER(StepLog, platform::Behaviour)

const char* kGround = R"({"name": "Ground", "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})";

// Wraps a comma-separated list of objects into a whole scene. The caller supplies the commas
// between objects; there must be none at the end.
std::string Scene(const std::string& objects) {
    return std::string(R"({"objects": [)") + objects + "]}";
}

TEST(RigidbodyTest, ABodyFallingOntoTheGroundComesToRestAtItsHeightAndSleeps) {
    struct Row {
        const char* collider;
        float restY;
    };
    // The ground is 1 high and centred at y = -0.5, so its top is at y = 0 and the rest height is
    // half the collider's height: 1 for a capsule of height 2, 0.25 for a box 0.5 high.
    const Row rows[] = {
        {R"({"type": "BoxCollider"})", 0.5f},
        {R"({"type": "SphereCollider", "radius": 0.5})", 0.5f},
        {R"({"type": "CapsuleCollider", "radius": 0.3, "height": 2, "direction": 1})", 1.0f},
        {R"({"type": "BoxCollider", "size": [2, 0.5, 1]})", 0.25f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.collider);
        // Rotation frozen so that sphere and capsule stand still instead of rolling away.
        World w(Scene(std::string(kGround) + R"(, {"name": "Crate", "position": [0, 4, 0], "components": [
            {"type": "Rigidbody", "constraints": 112}, )" +
                      row.collider + "]}"));
        auto& rb = w.Get<Rigidbody>("Crate");
        w.StepSeconds(1.0);
        // The fall from y = 4 to 0.5 takes about 0.84 s, so after 1 s the body has barely landed.
        // Being asleep already would mean that it dozed off while moving or without settling
        // first.
        EXPECT_FALSE(rb.IsSleeping());
        w.StepSeconds(5.0);
        EXPECT_NEAR(w.Object("Crate").transform().position().y, row.restY, 2e-3);
        EXPECT_TRUE(rb.IsSleeping());
        // The same state read by path, so the value exposed by name has to agree with the one from
        // the C++ call.
        EXPECT_EQ(w.Read("Crate.Rigidbody.isSleeping"), true);
        platform::Json v = w.Read("Crate.Rigidbody.velocity");
        // Stops here if the value is not an array, since the next check indexes it.
        ASSERT_TRUE(v.is_array());
        EXPECT_NEAR(v[1].get<float>(), 0.f, 1e-3);
        // A velocity write wakes it.
        rb.SetVelocity(Vector3(1, 0, 0));
        EXPECT_FALSE(rb.IsSleeping());
        w.Step(3);
        // Three frames of 1/30 s are 0.1 s, enough for at most 0.1 m at 1 m/s. Friction takes part
        // of that, so half is asked for.
        EXPECT_GT(w.Object("Crate").transform().position().x, 0.05f);
    }
}

TEST(RigidbodyTest, ALandingStopsAtTheSurfaceInTheStepItGetsThere) {
    // Bodies thrown down at the ground from a little above their rest height, at speeds up to 20 m/s
    // (0.4 per step) and from heights that leave different gaps for the last step before the impact.
    struct Row {
        // JSON with the components array left open, so that the test can append a StepLog and
        // close both the array and the object. A row with a rotation puts it in front of the
        // components.
        const char* body;
        float restY;
    };
    const Row rows[] = {
        {R"("components": [{"type": "Rigidbody"}, {"type": "CapsuleCollider", "radius": 0.5, "height": 2})",
         1.f},
        {R"("components": [{"type": "Rigidbody"}, {"type": "BoxCollider"})", 0.5f},
        {R"("components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "size": [2, 0.5, 1]})", 0.25f},
        {R"("components": [{"type": "Rigidbody"}, {"type": "SphereCollider"})", 0.5f},
        // Held upright like the hero, and a box held tilted on its edge: 0.5 (cos 30° + sin 30°) high.
        {R"("components": [{"type": "Rigidbody", "constraints": 120},
            {"type": "CapsuleCollider", "radius": 0.5, "height": 2})",
         1.f},
        {R"("rotation": [0, 0, 30], "components": [{"type": "Rigidbody", "constraints": 112},
            {"type": "BoxCollider"})",
         0.5f * (std::cos(0.5236f) + std::sin(0.5236f))},
    };
    for (const Row& row : rows) {
        for (float speed : {3.f, 8.f, 14.f, 20.f}) {
            // Extra height that shifts where the last step before impact starts. At 20 m/s,
            // leaving gravity aside, a body covers 0.4 m per step: a drop of 1 m leaves 0.2 m for
            // the last step, 1.13 m leaves 0.33 m and 1.29 m leaves 0.09 m.
            for (float above : {0.f, 0.13f, 0.29f}) {
                SCOPED_TRACE(std::string(row.body) + " at " + std::to_string(speed) + " m/s from " +
                             std::to_string(above));
                World w(Scene(std::string(kGround) + R"(, {"name": "B", "position": [0.3, )" +
                              std::to_string(row.restY + 1.f + above) + R"(, 0.2], )" + row.body +
                              R"(, {"type": "StepLog"}]})"));
                // Set before the first step, so the body is already at full speed when stepping
                // begins.
                w.Get<Rigidbody>("B").SetVelocity(Vector3(0, -speed, 0));
                w.StepSeconds(1.5);
                const auto& log = w.Get<StepLog>("B");
                // The log size stands for "not landed"; the loop below stops as soon as the value
                // differs from it, which keeps the first landing entry.
                size_t landed = log.y.size();
                for (size_t i = 0; i < log.y.size() && landed == log.y.size(); ++i)
                    if (log.y[i] < row.restY + 0.01f) landed = i;
                // Also demands more than ten entries from the landing on, so that the checks for
                // staying at rest have something to look at.
                ASSERT_LT(landed + 10, log.y.size()) << "never landed";
                for (size_t i = landed; i < log.y.size(); ++i) {
                    // The landing step itself may dip, but by less than 5 cm. At 20 m/s a body
                    // that ignored the surface for one step could go 0.4 m deep.
                    ASSERT_GT(log.y[i], row.restY - 0.05f) << "step " << i << " sank into the ground";
                    if (i >= landed + 2) {
                        // Back at rest height two steps after the impact, and staying there.
                        ASSERT_NEAR(log.y[i], row.restY, 5e-3) << "step " << i;
                        ASSERT_NEAR(log.vy[i], 0.f, 0.05f) << "step " << i;
                    }
                }
            }
        }
    }
}

TEST(RigidbodyTest, ABodySlidingOffALedgeFallsFromTheFirstStepItIsClearOfIt) {
    // A frictionless box held upright slides off the end of a platform (x = 5) at speed; a fast body
    // keeps its contact points further out, and the old floor point must not hold it up past the edge.
    for (float speed : {4.f, 9.f, 15.f}) {
        SCOPED_TRACE(std::to_string(speed) + " m/s");
        // With all rotation and the z position frozen, the box can't tip over the edge or drift
        // sideways. It stays level at y = 0.5 until its trailing face has passed the edge, which
        // gives a sharp moment for the fall to begin.
        World w(Scene(R"({"name": "Ledge", "position": [0, -0.5, 0], "components": [
                {"type": "BoxCollider", "size": [10, 1, 4]}]},
            {"name": "B", "position": [0, 0.5, 0], "components": [
                {"type": "Rigidbody", "constraints": 120, "angularDrag": 0},
                {"type": "BoxCollider", "material": {"dynamicFriction": 0, "frictionCombine": 2}},
                {"type": "StepLog"}]})"));
        w.Get<Rigidbody>("B").SetVelocity(Vector3(speed, 0, 0));
        w.StepSeconds(2.0);
        const auto& log = w.Get<StepLog>("B");
        // Index of the first entry whose trailing face, half a metre behind the centre, lies
        // beyond x = 5. At a steady 4 m/s the box moves 0.08 m per step, so x must exceed 5.5 and
        // entry 69 (5.52) is the first.
        size_t clear = 0;
        while (clear < log.x.size() && log.x[clear] - 0.5f <= 5.f)
            ++clear;
        // The free-fall loop reads up to entry clear + 3, so that entry must exist. This also
        // catches a box that never left the platform, where clear equals the log size.
        ASSERT_LT(clear + 3, log.x.size());
        for (size_t i = 1; i < clear; ++i) {
            ASSERT_NEAR(log.y[i], 0.5f, 5e-3) << "step " << i << " left the platform early";
        }
        // The step that starts from the first clear pose must already gain the full -0.1962 m/s. A
        // leftover contact would take away part of it, which would hardly show in the height this
        // early.
        for (size_t i = clear; i < clear + 3; ++i) {
            EXPECT_NEAR(log.vy[i + 1] - log.vy[i], -9.81f * 0.02f, 1e-3) << "step " << i << " held up";
        }
    }
}

TEST(RigidbodyTest, FrozenAxesHoldUnderPushes) {
    struct Row {
        // Bit mask: 2, 4 and 8 freeze the position along x, y and z; 16, 32 and 64 the rotation
        // about them. 56 = 8 + 16 + 32 freezes z and the turns about x and y; 112 stops all
        // rotation.
        int constraints;
        Vector3 euler;
        bool writeVelocity;
    };
    const Row rows[] = {
        {56, {0, 0, 0}, false}, {120, {0, 0, 0}, false},  {56, {30, 20, 0}, false},  {56, {0, 0, 0}, true},
        {10, {0, 0, 0}, true},  {98, {15, 0, 10}, false}, {126, {30, 20, 10}, true}, {8, {0, 0, 0}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("constraints " + std::to_string(row.constraints) + " tilt " +
                     std::to_string(row.euler.x) + " write " + std::to_string(row.writeVelocity));
        World w(Scene(R"({"name": "Slab", "position": [0.25, 3, -0.5], "rotation": [)" +
                      std::to_string(row.euler.x) + "," + std::to_string(row.euler.y) + "," +
                      std::to_string(row.euler.z) + R"(], "components": [
            {"type": "BoxCollider", "size": [1, 0.25, 0.5]},
            {"type": "Rigidbody", "useGravity": false, "constraints": )" +
                      std::to_string(row.constraints) + R"(},
            {"type": "Pusher", "writeVelocity": )" +
                      (row.writeVelocity ? "true" : "false") + "}]}"));
        Transform& t = w.Object("Slab").transform();
        // Copied before any step, since t is a reference to the live transform.
        const Vector3 p0 = t.position();
        const Quaternion q0 = t.rotation();
        w.StepSeconds(4.0);
        Vector3 p = t.position();
        for (int axis = 0; axis < 3; ++axis) {
            if (row.constraints & (2 << axis)) {
                // Bit-exact, not merely close.
                float a = p[axis], b = p0[axis];
                // Comparing bytes is stricter than ==, which would let 0 and -0 pass as equal. A
                // frozen coordinate has to be left alone, not pushed away and brought back.
                EXPECT_EQ(std::memcmp(&a, &b, sizeof(float)), 0) << "position axis " << axis;
            } else {
                // Shows that the pushes really do move the slab; otherwise the frozen axes would
                // pass on a body that nothing touched.
                EXPECT_NE(p[axis], p0[axis]) << "free axis " << axis << " should have moved";
            }
        }
        // Rotation freezes are world axes: the change q·q0⁻¹ has no component about them.
        Quaternion d = t.rotation() * Quaternion::Inverse(q0);
        // The vector part of a rotation is its axis times the sine of half the angle, so a zero
        // component means no turn about that world axis. The rows leave one, all or none of the
        // axes free; with exactly two free, successive turns could combine into a component about
        // the third, and this check would not fit.
        const float comp[3] = {d.x, d.y, d.z};
        for (int axis = 0; axis < 3; ++axis)
            if (row.constraints & (16 << axis)) {
                EXPECT_NEAR(comp[axis], 0.f, 1e-5) << "rotation axis " << axis;
            }
        // With all three rotations frozen there is no turn to expect; in the other rows a slab
        // that did not turn would make the check above meaningless.
        if ((row.constraints & 112) != 112) {
            EXPECT_GT(Quaternion::Angle(t.rotation(), q0), 1.f);
        }
    }
}

TEST(RigidbodyTest, OnATiltedBodyATorqueTurnsOnlyTheFreeAxesAsThoughTheFrozenOnesWereHeld) {
    // A slab of 1 x 0.25 x 0.5 and mass 1 gets one torque impulse. Held still about its frozen world
    // axes, it spins about the free ones by I_FF w_F = T_F, I the world inertia restricted to the free axes
    // F; a torque about frozen axes only does nothing.
    struct Row {
        // Same bits as in the test above: 48 leaves the turn about z free, 16 those about y and z,
        // 96 the one about x. The 8 in 56 freezes a position and plays no part in the spin.
        int constraints;
        Vector3 euler;
        Vector3 torque;
    };
    const Row rows[] = {
        {48, {30, 20, 0}, {1, 0, 0}}, {48, {30, 20, 0}, {0, 1, 0}},  {48, {30, 20, 0}, {0, 0, 1}},
        {48, {30, 20, 0}, {1, 2, 3}}, {16, {30, 20, 0}, {1, 0, 0}},  {16, {30, 20, 0}, {0.5f, 1, -1}},
        {96, {15, 0, 10}, {0, 1, 1}}, {96, {15, 40, 10}, {1, 0, 0}}, {0, {30, 20, 0}, {1, 0, 0}},
        {56, {0, 0, 0}, {1, 0, 1}},
    };
    const Vector3 size(1, 0.25f, 0.5f);
    // Moments of a solid box of mass 1 about its own axes, each from the two sides across that
    // axis: about 0.026, 0.104 and 0.089. They differ, so mixing up axes would show in the result.
    const float local[3] = {(size.y * size.y + size.z * size.z) / 12,
                            (size.x * size.x + size.z * size.z) / 12,
                            (size.x * size.x + size.y * size.y) / 12};
    for (const Row& row : rows) {
        SCOPED_TRACE("constraints " + std::to_string(row.constraints) + " tilt " +
                     std::to_string(row.euler.x) + "," + std::to_string(row.euler.y) + "," +
                     std::to_string(row.euler.z) + " torque " + std::to_string(row.torque.x) + "," +
                     std::to_string(row.torque.y) + "," + std::to_string(row.torque.z));
        // Angular drag is 0 so that the spin read afterwards is the impulse response alone, with
        // no damping factor in it.
        World w(Scene(R"({"name": "Slab", "rotation": [)" + std::to_string(row.euler.x) + "," +
                      std::to_string(row.euler.y) + "," + std::to_string(row.euler.z) + R"(], "components": [
            {"type": "BoxCollider", "size": [1, 0.25, 0.5]},
            {"type": "Rigidbody", "useGravity": false, "angularDrag": 0, "constraints": )" +
                      std::to_string(row.constraints) + R"(},
            {"type": "Kick", "torque": true, "mode": 1, "amount": [)" +
                      std::to_string(row.torque.x) + "," + std::to_string(row.torque.y) + "," +
                      std::to_string(row.torque.z) + "]}]}"));
        // Two frames of 1/30 s hold three physics steps. The second callback is the one that
        // stores nextStep, and the third leaves it alone.
        w.Step(2);
        const Vector3 got = w.Get<Kick>("Slab").nextStep;
        // World inertia I = sum of I_k a_k a_k^T over the slab's axes a_k.
        const Quaternion q = Quaternion::Euler(row.euler.x, row.euler.y, row.euler.z);
        // Starts at zero because the loop below adds one contribution per slab axis.
        double inertia[3][3] = {};
        for (int k = 0; k < 3; ++k) {
            // The comparisons turn into 1 or 0 and so pick the slab's k-th axis, which q then
            // turns into world space.
            const Vector3 a = q * Vector3(k == 0, k == 1, k == 2);
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    inertia[i][j] += local[k] * a[i] * a[j];
        }
        // Solve the free block by Gaussian elimination.
        int free[3], n = 0;
        // Maps the compact row numbers of the small system to world axes. With constraints 16,
        // free holds 1 and 2 and n is 2.
        for (int i = 0; i < 3; ++i)
            if (!(row.constraints & (16 << i))) free[n++] = i;
        // The free block with the torque as one more column, so the elimination works on both
        // sides together. Three free axes need the full 3 by 4.
        double m[3][4] = {};
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                m[i][j] = inertia[free[i]][free[j]];
            // Torque about frozen axes is dropped here. With 48 and a torque of (1, 0, 0) the
            // right side is 0, so the expected spin is zero about every axis.
            m[i][n] = row.torque[free[i]];
        }
        for (int c = 0; c < n; ++c)
            for (int r = 0; r < n; ++r)
                if (r != c) {
                    // No row swaps are needed: the inertia of a solid box, and any block of it on
                    // chosen axes, is symmetric and positive definite, so the pivots stay above
                    // zero. Clearing above and below the diagonal leaves one division per row.
                    const double f = m[r][c] / m[c][c];
                    for (int k = 0; k <= n; ++k)
                        m[r][k] -= f * m[c][k];
                }
        // Frozen axes keep their 0, so the comparison also requires that the body does not spin
        // about them.
        double expected[3] = {0, 0, 0};
        for (int i = 0; i < n; ++i)
            expected[free[i]] = m[i][n] / m[i][i];
        // The tolerance grows with the expected value. Untilted with 56 and a torque of (1, 0, 1),
        // only z counts: 1 / 0.0885 is about 11.3 rad/s, give or take 0.012.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], expected[i], 1e-3 * (1 + std::fabs(expected[i]))) << "axis " << i;
    }
}

TEST(RigidbodyTest, DragIsTheStepFactorAfterGravityAndForces) {
    // Reference in double: v' = (v + g·dt)·max(0, 1 − drag·dt); x' = x + v'·dt.
    struct Row {
        float drag;
        bool fall;
    };
    // Drag 1 keeps 0.98 of the speed per step, 5 keeps 0.9 and 0.05 keeps 0.999. For 99 the factor
    // would be -0.98 and is held at 0, so the body stops instead of turning back, and a falling
    // one gains no speed at all.
    const Row rows[] = {{1.f, true}, {1.f, false}, {5.f, true}, {0.05f, true}, {99.f, true}, {99.f, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE("drag " + std::to_string(row.drag) + (row.fall ? " fall" : " slide"));
        World w(Scene(R"({"name": "B", "position": [0, 0, 0], "components": [{"type": "SphereCollider"},
            {"type": "Rigidbody", "angularDrag": 0, "drag": )" +
                      std::to_string(row.drag) + R"(, "useGravity": )" + (row.fall ? "true" : "false") +
                      R"(, "velocity": )" + (row.fall ? "[0, 0, 0]" : "[10, 0, 0]") + "}]}"));
        // v and x follow whichever axis the row uses: y for a fall, x for a slide.
        double v = row.fall ? 0 : 10, x = 0;
        const double g = row.fall ? -9.81 : 0, dt = 0.02, k = std::max(0.0, 1 - row.drag * dt);
        w.Step(1); // two steps at 1/30 s: 0 → 0.0333 (1 step), then 2
        // Physics steps already done by the first frame; they are taken off the 50 that the whole
        // second holds.
        int steps = 1;
        // The position uses the velocity already updated in the same step. Using the old one would
        // put a falling body off by one step's travel.
        auto advance = [&](int n) {
            for (int i = 0; i < n; ++i) {
                v = (v + g * dt) * k;
                x += v * dt;
            }
        };
        advance(1);
        if (row.drag == 99.f && !row.fall) {
            EXPECT_FLOAT_EQ(w.Get<Rigidbody>("B").velocity().x, 0.f) << "drag 99 stops a body in one step";
        }
        // Together with the first frame this makes 30 frames, exactly 1 s or 50 steps.
        w.Step(29);
        advance(50 - steps);
        Vector3 vel = w.Get<Rigidbody>("B").velocity();
        Vector3 pos = w.Object("B").transform().position();
        float got = row.fall ? vel.y : vel.x;
        float gotX = row.fall ? pos.y : pos.x;
        EXPECT_NEAR(got, v, 1e-4);
        EXPECT_NEAR(gotX, x, 1e-4);
    }
}

TEST(RigidbodyTest, QueuedRequestsApplyAtTheNextStepByTheirFormulas) {
    // Mass 2, one request in the first step; no gravity.
    struct Row {
        int mode;
        bool torque;
        Vector3 amount;
        Vector3 expected; // velocity (or angular velocity) after the step
    };
    // A mass other than 1 tells the modes apart: 10 gives 0.1 as a force and 0.2 as an
    // acceleration, which would coincide at mass 1, and 5 as an impulse.
    const float dt = 0.02f, m = 2.f;
    const Row rows[] = {
        {static_cast<int>(ForceMode::Force), false, {10, 0, 0}, {10 * dt / m, 0, 0}},
        {static_cast<int>(ForceMode::Acceleration), false, {10, 0, 0}, {10 * dt, 0, 0}},
        {static_cast<int>(ForceMode::Impulse), false, {10, 0, 0}, {10 / m, 0, 0}},
        {static_cast<int>(ForceMode::VelocityChange), false, {1, 0, 0}, {1, 0, 0}},
        {static_cast<int>(ForceMode::VelocityChange), true, {0, 2, 0}, {0, 2, 0}},
        {static_cast<int>(ForceMode::Acceleration), true, {0, 0, 50}, {0, 0, 50 * dt}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode) + (row.torque ? " torque" : ""));
        World w(Scene(R"({"name": "B", "components": [{"type": "SphereCollider"},
            {"type": "Rigidbody", "mass": 2, "useGravity": false, "angularDrag": 0},
            {"type": "Kick", "mode": )" +
                      std::to_string(row.mode) + R"(, "torque": )" + (row.torque ? "true" : "false") +
                      R"(, "amount": [)" + std::to_string(row.amount.x) + "," + std::to_string(row.amount.y) +
                      "," + std::to_string(row.amount.z) + "]}]}"));
        w.Step(2);
        auto& k = w.Get<Kick>("B");
        // Read in the same callback: still the old velocity.
        EXPECT_EQ(k.sameStep, Vector3::zero());
        // For torque rows nextStep holds the angular velocity, so the same three checks serve both
        // kinds of row.
        EXPECT_NEAR(k.nextStep.x, row.expected.x, 1e-5);
        EXPECT_NEAR(k.nextStep.y, row.expected.y, 1e-5);
        EXPECT_NEAR(k.nextStep.z, row.expected.z, 1e-5);
    }
}

TEST(RigidbodyTest, AVelocityWriteIsImmediateAndAddsToQueuedChanges) {
    World w(Scene(R"({"name": "B", "components": [{"type": "SphereCollider"},
        {"type": "Rigidbody", "useGravity": false}]})"));
    auto& rb = w.Get<Rigidbody>("B");
    // Lets the body run once before the write, so what follows is tested on a body already in the
    // simulation.
    w.Step(1);
    rb.SetVelocity(Vector3(0, 6.5f, 0));
    EXPECT_EQ(rb.velocity(), Vector3(0, 6.5f, 0));
    rb.AddForce(Vector3(0, -10, 0)); // one step of (0, -10, 0) on mass 1
    // The force waits in the queue and must not show up in the reading yet.
    EXPECT_EQ(rb.velocity(), Vector3(0, 6.5f, 0));
    w.Step(1);
    // The force adds to the written velocity instead of replacing it: 6.5 - 0.2 = 6.3. It counts
    // for one step even if the frame runs more than one, because a request is used up by the step
    // that takes it.
    EXPECT_NEAR(rb.velocity().y, 6.5f - 10 * 0.02f, 1e-5);
}

TEST(RigidbodyTest, AConstantForceActsEveryStep) {
    World w(Scene(R"({"name": "Balloon", "components": [{"type": "SphereCollider"},
            {"type": "Rigidbody", "mass": 2, "drag": 0}, {"type": "ConstantForce", "force": [4, 19.62, 0]}]})"));
    w.StepSeconds(1.0); // 50 steps: gravity cancelled, 2 m/s² along x
    auto& rb = w.Get<Rigidbody>("Balloon");
    // 4 N on mass 2 gives 2 m/s², so 2 m/s after 1 s; 19.62 / 2 = 9.81 cancels gravity in y.
    EXPECT_NEAR(rb.velocity().x, 2.f, 1e-4);
    EXPECT_NEAR(rb.velocity().y, 0.f, 1e-4);
    w.Get<platform::ConstantForce>("Balloon").SetEnabled(false);
    w.Step(3);
    // Switched off, the force stops holding the body up. Three frames are 0.1 s, in which gravity
    // alone gives about -0.98 m/s.
    EXPECT_LT(rb.velocity().y, -0.5f);
}

TEST(RigidbodyTest, AKinematicBodyMovedByMovePositionPushesADynamicOne) {
    // Pusher is the object's name here; what drives it is a Mover at 1 m/s. The boxes are 1 m wide
    // and 2 m apart at the centres, so they meet after about 1 s.
    World w(Scene(std::string(kGround) + R"(,
        {"name": "Pusher", "position": [-2, 0.5, 0], "components": [{"type": "BoxCollider"},
            {"type": "Rigidbody", "isKinematic": true}, {"type": "Mover", "speed": 1}]},
        {"name": "Box", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider"},
            {"type": "Rigidbody", "constraints": 112}]})"));
    w.StepSeconds(4.0);
    float kx = w.Object("Pusher").transform().position().x;
    float bx = w.Object("Box").transform().position().x;
    EXPECT_NEAR(kx, 2.0f, 0.05f);
    // Pushed ahead, never overlapping by more than the contact slop.
    EXPECT_GT(bx - kx, 0.97f);
    // The pusher ends near x = 2 and the faces touch at a distance of 1, so the box should be
    // close to 3.
    EXPECT_GT(bx, 2.5f);
    // The body was moved by target positions, with no velocity ever set on it; the reading has to
    // reflect those moves.
    EXPECT_NEAR(w.Get<Rigidbody>("Pusher").velocity().x, 1.f, 0.02f);
    // Of two moves before a step the later holds; rotation moves the same.
    auto& kin = w.Get<Rigidbody>("Pusher");
    // Otherwise its own MovePosition in the coming step would come later than the two below and
    // win.
    w.Get<Mover>("Pusher").SetEnabled(false);
    kin.MovePosition(Vector3(0, 3, 5));
    kin.MovePosition(Vector3(1, 3, 5));
    kin.MoveRotation(Quaternion::Euler(0, 10, 0));
    kin.MoveRotation(Quaternion::Euler(0, 30, 0));
    w.Step(1);
    EXPECT_NEAR(Vector3::Distance(kin.position(), Vector3(1, 3, 5)), 0.f, 1e-5);
    EXPECT_NEAR(Quaternion::Angle(kin.rotation(), Quaternion::Euler(0, 30, 0)), 0.f, 0.01f);
}

TEST(RigidbodyTest, DynamicBodiesBelowAKinematicMoverRideItsMovesAndOthersStayBehind) {
    // The mover slides along x at 2 m/s for 2 s; frictionless boxes stand on it, so only the nesting can
    // carry them: its child, a box below a child without a body, and a box beside it in the scene.
    struct Row {
        const char* name;
        bool carried;
    };
    const Row rows[] = {{"Mover/Child", true}, {"Mover/Holder/Deep", true}, {"Loose", false}};
    // Shared by all three boxes, so they differ in their place in the hierarchy and on the
    // platform, not in their physics.
    const std::string ice =
        R"({"type": "BoxCollider", "material": {"name": "ice", "dynamicFriction": 0, "staticFriction": 0,
            "frictionCombine": 1}}, {"type": "Rigidbody", "constraints": 112})";
    // The platform's top is at y = 1.5, so each unit box stands with its centre at y = 2. It is 12
    // m long: after sliding 4 m it still reaches from x = -2 to 10, and the loose box at x = 4
    // keeps its support.
    World w(Scene(std::string(kGround) + R"(,
        {"name": "Mover", "position": [0, 1, 0], "components": [
            {"type": "BoxCollider", "size": [12, 1, 4]}, {"type": "Rigidbody", "isKinematic": true},
            {"type": "Mover", "speed": 2}],
         "children": [
            {"name": "Child", "position": [-4, 1, 0], "components": [)" +
                  ice + R"(]},
            {"name": "Holder", "children": [{"name": "Deep", "position": [0, 1, -1.5], "components": [)" +
                  ice +
                  R"(]}]}]},
        {"name": "Loose", "position": [4, 2, 1.5], "components": [)" +
                  ice + "]}"));
    std::vector<Vector3> start;
    for (const Row& r : rows)
        start.push_back(w.Object(r.name).transform().position());
    w.StepSeconds(2.0);
    // Riders are compared with the distance the mover really went, not with the ideal 4 m.
    const float moved = w.Object("Mover").transform().position().x;
    EXPECT_NEAR(moved, 4.f, 0.05f);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        const Vector3 p = w.Object(rows[i].name).transform().position();
        EXPECT_NEAR(p.x - start[i].x, rows[i].carried ? moved : 0.f, 0.05f);
        // Still standing on the mover, not sunk into it or thrown off.
        EXPECT_NEAR(p.y, 2.f, 0.05f);
    }
}

// A rider that moves itself keeps its own move and goes with its mover, whether it was made after the
// mover (its child in the scene) or before it (put below it at the start).
TEST(RigidbodyTest, ARiderMovingItselfAddsItsMoverMoveWhicheverWasMadeFirst) {
    for (bool riderFirst : {false, true}) {
        SCOPED_TRACE(riderFirst ? "rider made first" : "mover made first");
        // Ends inside the components array, so that a JoinParent can be added in one order and not
        // in the other. Neither object has a collider, so no contact can carry the rider.
        const std::string rider =
            R"({"name": "Rider", "position": [0, 3, 0], "components": [
                {"type": "Rigidbody", "useGravity": false, "constraints": 112}, {"type": "Mover", "speed": 1})";
        const std::string mover = R"({"name": "Mover", "position": [0, 1, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "Mover", "speed": 2}])";
        // Made first, the rider stands before the mover in the scene and joins it at start;
        // otherwise it is nested as a child. Its height differs between the two, which is why the
        // checks look at x alone.
        World w(Scene(riderFirst ? rider + R"(, {"type": "JoinParent", "parent": "Mover"}]}, )" + mover + "}"
                                 : mover + R"(, "children": [)" + rider + "]}]}"));
        w.StepSeconds(1.0);
        EXPECT_NEAR(w.Object("Mover").transform().position().x, 2.f, 0.05f);
        // 1 m of its own plus 2 m from the mover. Ending at 1 would mean the mover's motion was
        // lost, at 2 the rider's own.
        EXPECT_NEAR(w.Object("Rider").transform().position().x, 3.f, 0.1f);
    }
}

TEST(RigidbodyTest, RemovingTheSupportWakesWhatRestsOnItAndATeleportGivesNoSpeed) {
    World w(Scene(std::string(kGround) + R"(,
        {"name": "Lower", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider"}]},
        {"name": "Upper", "position": [0, 1.5, 0], "components": [{"type": "BoxCollider"},
            {"type": "Rigidbody", "constraints": 112}]},
        {"name": "Kin", "position": [5, 0.5, 5], "components": [{"type": "BoxCollider"},
            {"type": "Rigidbody", "isKinematic": true}]})"));
    w.StepSeconds(4.0);
    auto& upper = w.Get<Rigidbody>("Upper");
    // The upper box has to be asleep first, or its fall below would prove nothing about waking.
    EXPECT_TRUE(upper.IsSleeping());
    EXPECT_NEAR(w.Object("Upper").transform().position().y, 1.5f, 2e-3);
    platform::Destroy(&w.Object("Lower"));
    w.StepSeconds(1.0);
    // A drop of 1 m takes about 0.45 s, so 1 s leaves time to land. If it stayed asleep it would
    // still hang at 1.5.
    EXPECT_NEAR(w.Object("Upper").transform().position().y, 0.5f, 0.01f);
    // A 5 m jump of a kinematic body through its transform is a teleport, not a 250 m/s move.
    w.Object("Kin").transform().SetPosition(Vector3(10, 0.5f, 5));
    w.Step(1);
    EXPECT_NEAR(w.Get<Rigidbody>("Kin").velocity().x, 0.f, 1e-4);
    // Exact equality: the step must leave the written pose as it is, not recompute it.
    EXPECT_EQ(w.Object("Kin").transform().position(), Vector3(10, 0.5f, 5));
}

std::string PileScene() {
    std::string objects = kGround;
    // The products and remainders scatter the bodies in a fixed pattern: x from -1.2 to 1.1, z
    // from -0.7 to 0.56 and y from 1 to 14.8. They look random, yet each call builds the same
    // text.
    for (int i = 0; i < 24; ++i) {
        float x = static_cast<float>((i * 37) % 11) * 0.23f - 1.2f;
        float z = static_cast<float>((i * 53) % 7) * 0.21f - 0.7f;
        float y = 1.f + static_cast<float>(i) * 0.6f;
        // Every third body is a sphere, 8 of the 24, so the pile has contacts between like and
        // unlike shapes.
        const char* shape = i % 3 == 0 ? R"({"type": "SphereCollider", "radius": 0.4})"
                                       : R"({"type": "BoxCollider", "size": [0.8, 0.5, 0.6]})";
        objects += R"(, {"name": "P)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) + "," +
                   std::to_string(y) + "," + std::to_string(z) + R"(], "rotation": [)" +
                   std::to_string(i * 13) + "," + std::to_string(i * 7) + R"(, 0], "components": [)" + shape +
                   R"(, {"type": "Rigidbody", "drag": 0.1}]})";
    }
    return Scene(objects);
}

// Folds the pose of every pile body into one number, a byte at a time by xor and multiply. The
// result depends on order, so two bodies that swapped places would change it.
uint64_t HashPile(World& w) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](float f) {
        // Hashes the bits rather than a rounded value, so a difference in the last bit of one
        // float is enough to tell two runs apart.
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    };
    // The count and the names P0 to P23 must match PileScene; a body added there without changing
    // this loop would go unchecked.
    for (int i = 0; i < 24; ++i) {
        Transform& t = w.Object("P" + std::to_string(i)).transform();
        Vector3 p = t.position();
        Quaternion q = t.rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            mix(f);
    }
    return h;
}

TEST(RigidbodyTest, TransformWritesWhileTimeStandsStillWaitOncePerTransform) {
    // Written out in full because the scene needs a templates list beside its objects, which
    // Scene() has no room for.
    World w(R"({"objects": [)" + std::string(kGround) + R"(,
        {"name": "A", "position": [0, 3, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]},
        {"name": "B", "position": [3, 3, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]}],
        "templates": [{"name": "spark", "components": [{"type": "SphereCollider", "radius": 0.1}]}]})");
    auto& physics = *w.engine().module<platform::PhysicsWorld>();
    w.Step(1);
    // Game time nearly stops while frames go on. The 3000 frames below add about 0.001 s, too
    // little to complete a step even with what the first frame left over, so transform changes
    // have no step to take them in.
    Time::SetTimeScale(0.00001f); // a step comes once in about 60,000 frames
    const int frames = 3000;
    for (int f = 0; f < frames; ++f) {
        // Runs through 0 to 6, so each frame writes a different place from the one before.
        const float x = static_cast<float>(f % 7);
        w.Object("A").transform().SetPosition(Vector3(x, 3, 0));
        w.Object("B").transform().SetPosition(Vector3(x + 3, 3, 0));
        // Made, moved and gone within the frame.
        GameObject* spark = platform::Instantiate(*w.engine().FindTemplate("spark"));
        // Leaves a change behind for an object that is destroyed right after, so the queue must
        // not collect entries for objects that are gone.
        spark->transform().SetPosition(Vector3(x, 1, 0));
        platform::Destroy(spark);
        w.Step(1);
    }
    // Three transforms are written per frame, so keeping each write would leave about 9000
    // entries.
    EXPECT_LT(physics.queuedTransformChanges(), 100u) << "bounded whatever the number of frames";
    // Nothing was lost: the bodies take their last written places when time runs again.
    Time::SetTimeScale(1.f);
    w.Step(1);
    // 2999 % 7 = 3, so A belongs at x = 3 and B at x = 6. Gravity moves them along y again once
    // time runs, which is why x alone is compared.
    const float last = static_cast<float>((frames - 1) % 7);
    EXPECT_NEAR(w.Get<Rigidbody>("A").position().x, last, 1e-4);
    EXPECT_NEAR(w.Get<Rigidbody>("B").position().x, last + 3, 1e-4);
}

TEST(DeterminismTest, TheSameSceneSteppedTwiceFromFreshWorldsIsBitIdentical) {
    uint64_t first = 0, second = 0;
    float spread = 0;
    {
        World w(PileScene());
        w.StepSeconds(3.0);
        first = HashPile(w);
        // Height of the topmost body, which starts at 14.8. It guards against two equal hashes of
        // a pile that never moved.
        spread = w.Object("P23").transform().position().y;
    }
    {
        // Something else in between, so no state carries over by accident.
        World other(Scene(std::string(kGround) + R"(, {"name": "X", "position": [0, 3, 0],
            "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]})"));
        other.Step(20);
    }
    {
        // The first world and the one in between are gone by now, as each lived in its own block.
        // The second run starts from the same scene text and takes the same number of steps.
        World w(PileScene());
        w.StepSeconds(3.0);
        second = HashPile(w);
    }
    EXPECT_EQ(first, second);
    EXPECT_LT(spread, 14.f); // the pile did fall
}

} // namespace
