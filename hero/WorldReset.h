#pragma once
#include "platform/Prelude.h"

class lifeControl;

// How a resettable component takes part in the world reset: it reads the respawn blackout flag of the
// lifeControl on "Player" in every frame and, while the flag is up, restores by assignment (fixed or
// cached values, never toggles or counts), so the blackout's repeated frames all give the same result.
// The hero is looked up by name, so handing control to the dog (which swaps the "Player" tag) does not
// move the flag.
class WorldReset {
public:
    // Looks the hero up now; a later read retries while it is missing.
    void Find();
    // The respawn blackout flag, read afresh. A missing "Player" or lifeControl throws
    // platform::MissingReference, which ends the caller's call for this frame only.
    bool noOneCanSee();
    lifeControl& life();

    // Guards a step that must happen once per blackout (destroying a spawned object, stopping a sound):
    // Take() is true once, then false until normal play calls Arm() again.
    class Latch {
    public:
        bool Take() {
            const bool was = armed_;
            armed_ = false;
            return was;
        }
        void Arm() { armed_ = true; }
        bool armed() const { return armed_; }

    private:
        bool armed_ = true;
    };

    // A transform's pose cached at creation and put back by assignment, in world space or local space
    // (Space::Self) as the component's own rules say.
    class Pose {
    public:
        void Capture(const Transform& t, Space space);
        void Restore(Transform& t) const;

    private:
        Vector3 position_;
        Quaternion rotation_;
        Space space_ = Space::World;
    };

private:
    Ref<lifeControl> life_;
};
