#include "hero/TuvoController.h"

#include "hero/CharacterMotor.h"

PLATFORM_REGISTER(TuvoController, platform::Behaviour,
                  FIELDS(accel, airAccel, decel, airDecel, rotateSpeed, airRotateSpeed, maxSpeed, slopeLimit,
                         slideAmount, jumpForce, secondJumpForce, thirdJumpForce, dbljump, jumpDelay, isHero,
                         tuvoIsIndoors, pushing, grounded, slope, groundedCount, onJump, canDblJump,
                         direction, moveDirection, screenMovementSpace, screenMovementRight, curAccel,
                         curDecel, curRotateSpeed, vel, tuvoconstantPos, hitobject, fader, characterMotor,
                         floorChecks, mainCam, animator, tuvo, tuvohandPos, energy))
