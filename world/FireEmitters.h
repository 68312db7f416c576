#pragma once
#include <initializer_list>

#include "platform/Prelude.h"
#include "platform/render/ParticleSystem.h"

// Flames and smoke are particle systems on their own objects; the fire components switch their emission.
inline void SetEmission(std::initializer_list<const Ref<GameObject>*> emitters, bool on) {
    for (const Ref<GameObject>* e : emitters)
        (*e)->Need<platform::ParticleSystem>().emissionEnabled = on;
}
