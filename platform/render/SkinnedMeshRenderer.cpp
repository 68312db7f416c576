/*
 * Registers SkinnedMeshRenderer and its base Renderer with the platform's reflection.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/scene/Reflect.h"

PLATFORM_REGISTER(platform::SkinnedMeshRenderer, platform::Renderer)
