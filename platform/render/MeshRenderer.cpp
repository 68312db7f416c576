/*
 * Registers the mesh renderer, which adds no fields to its base.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/scene/Reflect.h"

PLATFORM_REGISTER(platform::MeshRenderer, platform::Renderer)
