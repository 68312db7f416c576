/*
 * Registers the component and its object fields with the engine; no method is defined.
 */
#include "creatures/bossSpikeActivator.h"

PLATFORM_REGISTER(bossSpikeActivator, platform::Behaviour,
                  FIELDS(player, spikeBatchOne, spikeBatchTwo, spikeBatchThree, spikeBatchFour,
                         spikeBatchFive, spikeBatchSix, spikeBatchSeven),
                  PLACEHOLDER())
