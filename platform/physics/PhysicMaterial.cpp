/*
 * Pairs a text key with a member pointer for the material's six fields, so whatever holds the
 * StructFields can reach them by name.
 */
#include "platform/physics/PhysicMaterial.h"

namespace platform {

void PhysicMaterial::Reflect(StructFields<PhysicMaterial>& f) {
    f("name", &PhysicMaterial::name);
    f("dynamicFriction", &PhysicMaterial::dynamicFriction);
    f("staticFriction", &PhysicMaterial::staticFriction);
    f("bounciness", &PhysicMaterial::bounciness);
    f("frictionCombine", &PhysicMaterial::frictionCombine);
    f("bounceCombine", &PhysicMaterial::bounceCombine);
}

} // namespace platform
