/*
 * Turns joint components into Bullet constraints or spring impulses for a step. SyncJoints
 * resolves both bodies of a joint, fixes its connected anchor once and rebuilds the constraint
 * when its inputs change; spring joints get no constraint, and ApplySprings pushes their bodies
 * directly. SyncJoints ends in UpdateJoins, which turns the recorded builtA_ and builtB_ into the
 * sorted list joins_ that Joined searches. ApplySprings passes over joints that are not configured
 * yet, so SyncJoints has to run first.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/physics/Convert.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SpringJoint.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

// Joints: Bullet constraints for fixed and hinge joints, our own implicit springs, and the joined pairs
// that never collide.
namespace platform {

// The order of the arguments does not matter. A null body, which stands for the world side of a
// joint, counts as not joined.
bool PhysicsWorld::Joined(const Rigidbody* a, const Rigidbody* b) const {
    if (!a || !b || joins_.empty()) return false;
    for (const auto& [x, y] : joins_)
        if ((x == a && y == b) || (x == b && y == a)) return true;
    return false;
}

void PhysicsWorld::UpdateJoins() {
    if (joints_.empty() && joins_.empty()) return;
    std::vector<std::pair<Rigidbody*, Rigidbody*>> joins;
    for (Joint* j : joints_) {
        Rigidbody* a = j->builtA_;
        Rigidbody* b = j->builtB_;
        if (!a || !b || j->broken_) continue;
        // The older body goes first, so joints from A to B and from B to A give the same pair and
        // std::unique folds them into one.
        if (b->creationIndex() < a->creationIndex()) std::swap(a, b);
        joins.emplace_back(a, b);
    }
    auto order = [](const std::pair<Rigidbody*, Rigidbody*>& p, const std::pair<Rigidbody*, Rigidbody*>& q) {
        return std::pair(p.first->creationIndex(), p.second->creationIndex()) <
               std::pair(q.first->creationIndex(), q.second->creationIndex());
    };
    // Sorted by creation index, not by address, so the order repeats from run to run. The set
    // difference below needs both lists sorted this way.
    std::sort(joins.begin(), joins.end(), order);
    joins.erase(std::unique(joins.begin(), joins.end()), joins.end());
    if (joins == joins_) return;
    std::vector<std::pair<Rigidbody*, Rigidbody*>> changed;
    // Pairs found in just one list: old (1,2),(1,3) against new (1,3),(2,3) gives (1,2) and (2,3).
    std::set_symmetric_difference(joins.begin(), joins.end(), joins_.begin(), joins_.end(),
                                  std::back_inserter(changed), order);
    joins_.swap(joins);
    // The pair cache keeps pairs until a proxy is refreshed: a new joint drops the pair, a gone one lets
    // it come back. Only before a step, so that the contacts the refresh drops are found again in it.
    for (const auto& [a, b] : changed) {
        RefreshProxy(a->rb_.get());
        for (Rigidbody* r : {a, b})
            if (r->rb_) r->rb_->activate(true);
    }
}

// The world keeps a raw pointer to the constraint, so it is taken out before it is freed. Clearing
// the built bodies makes the next UpdateJoins drop the pair.
void PhysicsWorld::RemoveConstraint(Joint& j) {
    if (j.constraint_) {
        world_->removeConstraint(j.constraint_.get());
        j.constraint_.reset();
    }
    j.builtA_ = j.builtB_ = nullptr;
}

void PhysicsWorld::SyncJoints(double step) {
    // Walks a copy, so the loop stays valid if joints_ changes while a joint is destroyed.
    for (Joint* j : std::vector<Joint*>(joints_)) {
        if (j->broken_) continue;
        if (j->breakForce <= 0.f) {
            // A zero break force gives way at the first step.
            RemoveConstraint(*j);
            j->broken_ = true;
            Destroy(j);
            continue;
        }
        Rigidbody* a = j->gameObject().GetComponent<Rigidbody>();
        Rigidbody* b = j->connectedBody.get();
        // An unset id ties the joint to the world. A set id whose body is missing or not built
        // makes the joint wait without a constraint, and so does a joint from a body to itself
        // below.
        bool ready = a && a->rb_ && (!j->connectedBody.id() || (b && b->rb_));
        if (!ready || a == b) {
            RemoveConstraint(*j);
            continue;
        }
        if (!j->configured_) {
            j->configured_ = true;
            // Done once, so later motion does not shift the anchor. It is stored in the other
            // body's space, or in world space without one: a world anchor at (3,0,0) and an
            // unrotated body at (1,0,0) give (2,0,0).
            if (j->autoConfigureConnectedAnchor) {
                btVector3 anchorWorld = ToBt(j->transform().TransformPoint(j->anchor));
                j->connectedAnchor = b ? FromBt(BodyWorld(*b).inverse() * anchorWorld) : FromBt(anchorWorld);
            }
        }
        if (dynamic_cast<SpringJoint*>(j)) { // integrated by ApplySprings
            j->builtA_ = a;
            j->builtB_ = b;
            continue;
        }
        // The inputs the constraint is built from. breakForce is left out because its threshold is
        // set again below without a rebuild.
        std::vector<float> sig{static_cast<float>(j->connectedBody.id().index),
                               j->anchor.x,
                               j->anchor.y,
                               j->anchor.z,
                               j->connectedAnchor.x,
                               j->connectedAnchor.y,
                               j->connectedAnchor.z};
        if (auto* h = dynamic_cast<HingeJoint*>(j)) {
            sig.insert(sig.end(), {h->axis.x, h->axis.y, h->axis.z, h->useLimits ? 1.f : 0.f, h->limits.min,
                                   h->limits.max});
        }
        if (!j->constraint_ || sig != j->builtSignature_ || j->builtA_ != a || j->builtB_ != b) {
            RemoveConstraint(*j);
            j->builtSignature_ = sig;
            BuildConstraint(*j);
        }
        if (j->constraint_) {
            // Bullet compares impulses, so the force is multiplied by the step: 100 over 0.02 s
            // gives a threshold of 2.
            float threshold =
                std::isfinite(j->breakForce) ? j->breakForce * static_cast<float>(step) : SIMD_INFINITY;
            j->constraint_->setBreakingImpulseThreshold(threshold);
        }
    }
    UpdateJoins();
}

// Expects the bodies checked by SyncJoints and the old constraint already removed; a null
// connected body is replaced by Bullet's fixed body.
void PhysicsWorld::BuildConstraint(Joint& j) {
    Rigidbody* a = j.gameObject().GetComponent<Rigidbody>();
    Rigidbody* b = j.connectedBody.get();
    btRigidBody& ra = *a->rb_;
    btRigidBody& rbB = b ? *b->rb_ : btTypedConstraint::getFixedBody();
    btTransform wa = BodyWorld(*a);
    btTransform wb = b ? BodyWorld(*b) : btTransform::getIdentity();
    btVector3 anchorWorld = ToBt(j.transform().TransformPoint(j.anchor));
    btVector3 pivotA = wa.inverse() * anchorWorld;
    btVector3 pivotB = ToBt(j.connectedAnchor);
    if (auto* h = dynamic_cast<HingeJoint*>(&j)) {
        btVector3 axisA = ToBt(h->axis.normalized());
        // The same world direction seen from the other body; the transpose of a rotation is its
        // inverse.
        btVector3 axisB = wb.getBasis().transpose() * (wa.getBasis() * axisA);
        auto hinge = std::make_unique<btHingeConstraint>(ra, rbB, pivotA, pivotB, axisA, axisB);
        if (h->useLimits)
            hinge->setLimit(h->limits.min * SIMD_RADS_PER_DEG, h->limits.max * SIMD_RADS_PER_DEG);
        j.constraint_ = std::move(hinge);
    } else {
        // Fixed: keep the relative pose the bodies have now.
        btTransform frameA(btQuaternion::getIdentity(), pivotA);
        btTransform frameB = wb.inverse() * wa * frameA;
        j.constraint_ = std::make_unique<btFixedConstraint>(ra, rbB, frameA, frameB);
    }
    // The second argument turns off collisions between the two linked bodies.
    world_->addConstraint(j.constraint_.get(), true);
    j.builtA_ = a;
    j.builtB_ = b;
    ra.activate(true);
    if (b) rbB.activate(true);
}

// Works out one impulse per spring from the current poses and velocities, and applies it at the
// anchors with opposite signs.
void PhysicsWorld::ApplySprings(double stepD) {
    const float h = static_cast<float>(stepD);
    for (Joint* jp : joints_) {
        auto* s = dynamic_cast<SpringJoint*>(jp);
        if (!s || s->broken_ || !s->configured_) continue;
        Rigidbody* a = s->gameObject().GetComponent<Rigidbody>();
        Rigidbody* b = s->connectedBody.get();
        if (!a || !a->rb_ || (s->connectedBody.id() && (!b || !b->rb_))) continue;
        btRigidBody& ra = *a->rb_;
        btRigidBody* rbB = b ? b->rb_.get() : nullptr;
        btVector3 pa = ToBt(s->transform().TransformPoint(s->anchor));
        btVector3 pb = rbB ? BodyWorld(*b) * ToBt(s->connectedAnchor) : ToBt(s->connectedAnchor);
        btVector3 d = pa - pb;
        float len = d.length();
        // A negative minimum counts as 0 and a maximum below the minimum is raised to it, which
        // std::clamp needs.
        float lo = std::max(0.f, s->minDistance), hi = std::max(lo, s->maxDistance);
        float rest = std::clamp(len, lo, hi);
        if (len > 1e-9f && rest == len && hi > 0.f) continue; // slack
        // The stretch beyond the nearest limit: length 3 with limits 1 to 2 gives a vector of
        // length 1 along d. For a near zero length there is no direction to divide by, so d itself
        // is used.
        btVector3 x = len > 1e-9f ? d - d / len * rest : d;
        float invA = ra.getInvMass();
        float invB = rbB ? rbB->getInvMass() : 0.f;
        if (invA + invB <= 0.f) continue;
        // The mass felt along the spring. The world and kinematic bodies have inverse mass 0; two
        // bodies of mass 2 give 1 / (0.5 + 0.5) = 1.
        float meff = 1.f / (invA + invB);
        btVector3 ra_rel = pa - ra.getCenterOfMassPosition();
        btVector3 va = ra.getLinearVelocity() + ra.getAngularVelocity().cross(ra_rel);
        btVector3 vb(0, 0, 0), rb_rel(0, 0, 0);
        if (rbB) {
            rb_rel = pb - rbB->getCenterOfMassPosition();
            vb = rbB->getLinearVelocity() + rbB->getAngularVelocity().cross(rb_rel);
        }
        btVector3 vrel = va - vb;
        // Backward Euler: always stable, whatever the stiffness.
        const float k = s->spring, c = s->damper;
        // With h 0.1, k 100, c 0, meff 1, stretch 1 and no velocity this gives -10 / 2 = -5, which
        // halves the stretch in one step instead of overshooting.
        btVector3 vnew = (vrel - x * (h * k / meff)) / (1.f + h * c / meff + h * h * k / meff);
        btVector3 impulse = (vnew - vrel) * meff;
        // Leaving here keeps a spring at rest from waking its bodies.
        if (impulse.length2() == 0.f) continue;
        if (invA > 0.f) {
            ra.activate(true);
            ra.applyImpulse(impulse, ra_rel);
        }
        if (rbB && invB > 0.f) {
            rbB->activate(true);
            rbB->applyImpulse(-impulse, rb_rel);
        }
    }
}

} // namespace platform
