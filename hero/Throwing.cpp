#include "hero/Throwing.h"

PLATFORM_REGISTER(Throwing, platform::Behaviour,
                  FIELDS(throwForce, dropForce, checkRadius, weightChange, pullDamping, armsAnimationLayer,
                         grabBox, liftPos, heldObj, holdPos, timeOfPickup, timeOfThrow, defRotateSpeed),
                  METHODS(ThrowPickup), PLACEHOLDER())
