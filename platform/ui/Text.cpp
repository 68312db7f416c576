/*
 * Registers the text element's own fields on top of its Graphic base.
 */
#include "platform/ui/Text.h"

#include "platform/scene/Reflect.h"

PLATFORM_REGISTER(platform::Text, platform::Graphic, FIELDS(text, fontSize, alignment))
