/*
 * Registers the rating dialog's fields and show method with the platform.
 */
#include "mobile/RatePromptDialog.h"

#include "mobile/DetectEscapeKey.h"

PLATFORM_REGISTER(Zorvik::RatePromptDialog, platform::Behaviour, FIELDS(detector, OnClosed), METHODS(show),
                  PLACEHOLDER())
