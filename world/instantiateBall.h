#pragma once
#include <string>
#include <vector>

#include "hero/WorldReset.h"
#include "platform/Prelude.h"

class GrabPickups;
namespace platform {
class Collider;
}

// The ball pipe: the little rock levitated into its trigger is parked out of play and a ball, a copy of a
// template object, comes out in its place and rolls onto a plate. The world reset removes the balls and
// releases the plate; `rockGone` tells the pipe flap and the second boss that the rock went in this life.
class instantiateBall : public Behaviour {
public:
    Ref<GameObject> ball;          // template when neither side flag is set
    Ref<GameObject> fastBall;      // ... when fasterLeft is set
    Ref<GameObject> fastBallRight; // ... when fasterRight is set
    bool fasterLeft = false;
    bool fasterRight = false;
    Ref<GameObject> myButton; // the plate that the ball presses
    std::string fallDownTube; // clip for the pipe's own sound source
    Ref<GameObject> grabBox;
    Ref<GrabPickups> grabScript;
    Ref<GameObject> player;
    bool rockGone = false;
    bool hasenteredpipe = false;  // a spawn is due on the next frame
    bool canDestroy = false;      // the next world reset removes the balls
    Ref<GameObject> ballInstance; // the last spawned ball

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    Routine instBall();

private:
    WorldReset reset_;
    std::vector<Ref<GameObject>> spawned_; // every ball made since the last reset
};
