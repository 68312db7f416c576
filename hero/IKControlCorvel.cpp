/*
 * Writes the weights and targets for the right hand and the gaze to the animator found at
 * creation, again in every inverse-kinematics pass.
 */
#include "hero/IKControlCorvel.h"

PLATFORM_REGISTER(IKControlCorvel, platform::Behaviour, FIELDS(animator, ikActive, rightHandObj, lookObj))

using platform::IKGoal;

void IKControlCorvel::OnCreated() {
    animator = gameObject().GetComponent<platform::Animator>();
}

void IKControlCorvel::OnIKPass(int layer) {
    (void)layer;
    if (!animator) return;
    platform::Animator& a = *animator;
    if (!ikActive) {
        // Zero weights give the hand and head back to the plain animation.
        a.SetIKPositionWeight(IKGoal::RightHand, 0);
        a.SetIKRotationWeight(IKGoal::RightHand, 0);
        a.SetLookAtWeight(0);
        return;
    }
    // The two targets are independent: a missing one leaves its own weights untouched and does not
    // stop the other.
    if (lookObj) {
        a.SetLookAtWeight(1);
        a.SetLookAtPosition(lookObj->position());
    }
    if (rightHandObj) {
        a.SetIKPositionWeight(IKGoal::RightHand, 1);
        a.SetIKRotationWeight(IKGoal::RightHand, 1);
        a.SetIKPosition(IKGoal::RightHand, rightHandObj->position());
        a.SetIKRotation(IKGoal::RightHand, rightHandObj->rotation());
    }
}
