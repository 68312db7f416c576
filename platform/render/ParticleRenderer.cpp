/*
 * Registers the particle renderer under Renderer with no extra fields.
 */
#include "platform/render/ParticleRenderer.h"

#include "platform/scene/Reflect.h"

PLATFORM_REGISTER(platform::ParticleRenderer, platform::Renderer)
