#pragma once
#include "platform/Prelude.h"

// A prop held by the dog's post: frozen in place (126) while the dog is within 10 of it and away from
// "tuvoPos", otherwise only its x position is frozen (2).
class freezepickups : public Behaviour {
public:
    Ref<GameObject> tuvo;
    Ref<GameObject> tuvoPos;

    void OnStart() override;
    void OnUpdate() override;
};
