#pragma once
#include <string>

#include "platform/scene/Reflect.h"

namespace platform {

// Ordered by precedence: of two colliders in contact, the higher mode decides.
enum class CombineMode { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// Friction and bounce of a collider's surface. Bullet has a single friction coefficient: sliding
// contacts use dynamicFriction; staticFriction is kept for game code that reads it.
struct PhysicMaterial {
    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.f;
    CombineMode frictionCombine = CombineMode::Average;
    CombineMode bounceCombine = CombineMode::Average;
    static void Reflect(StructFields<PhysicMaterial>& f);
};

} // namespace platform
