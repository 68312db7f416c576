#include "flow/instantiateLevels.h"

PLATFORM_REGISTER(instantiateLevels, platform::Behaviour,
                  FIELDS(independent_groups, levelObjectGrps, groupSize, loaded, doorBtn, doorIncluded),
                  PLACEHOLDER())
