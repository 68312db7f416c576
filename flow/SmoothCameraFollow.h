#pragma once
#include "hero/WorldReset.h"
#include "platform/Prelude.h"

class PlayerMove;

// The game camera on "mainCamera": eases toward "camPos" minus `followdistance` at `damping` x frame
// time, jumps onto its target in the play plane during the respawn blackout, and frames the boss arena
// while `isBoss` is set. It never turns. Other components write its public fields all the time.
class SmoothCameraFollow : public Behaviour {
public:
    Ref<GameObject> target;
    Vector3 followdistance{0, -5, 280};
    float damping = 0.1f;
    float zoomspeed = 0;
    Vector3 direction;
    Vector3 cameraPosition;
    Vector3 wantedPosition;
    Ref<GameObject> meetsister;
    Ref<GameObject> IntroScene;
    float movetime = 0;
    float currentLerpTime = 0;
    bool endScene = false;
    Ref<GameObject> player;
    Ref<Transform> centerBtn;
    bool isBoss = false;
    bool steadymove = false;
    Ref<PlayerMove> MoverCorvel;
    float tuvoDamping = 10;
    float bossDamping = 0.5f;

    void OnCreated() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void SnapToTarget();
    WorldReset reset_;
};
