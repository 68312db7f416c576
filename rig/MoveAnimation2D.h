#pragma once
#include <string>

#include "platform/Prelude.h"

namespace TwinStick {

// One movement clip with the velocity, local to the character, that it shows.
struct MoveAnimation2D {
    std::string clip;
    Vector3 velocity;
    float speed = 0;
    float angle = 0;

    void Init();

    static void Reflect(platform::StructFields<MoveAnimation2D>& f) {
        f("clip", &MoveAnimation2D::clip);
        f("velocity", &MoveAnimation2D::velocity);
    }
};

} // namespace TwinStick
