/*
 * Only registers the two counts; postBox's OpenSequence raises postboxesOpened.
 */
#include "hero/postBoxCounter.h"

PLATFORM_REGISTER(postBoxCounter, platform::Behaviour, FIELDS(postboxesOpened, savedPostBoxes))
