/*
 * Registers the shared base of interactive elements, marked NoFactory, with its one field.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/Reflect.h"

PLATFORM_REGISTER(platform::Selectable, platform::Component, FIELDS(interactable), .NoFactory())
