/*
 * Registers the footstep sound holder and its fields; it defines no behaviour.
 */
#include "flow/mainAudio.h"

PLATFORM_REGISTER(mainAudio, platform::Behaviour,
                  FIELDS(footSteps, footStepsWood, footStepsMetal, meetsisterTheme, player, stopFootsteps,
                         metalsteps, woodsteps))
