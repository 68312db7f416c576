#pragma once
#include "platform/Prelude.h"

// Jitters the game camera in every frame while enabled; the camera's ease pulls it back.
class cameraShake : public Behaviour {
public:
    Ref<GameObject> mainCamera;

    void OnStart() override;
    void OnUpdate() override;
};
