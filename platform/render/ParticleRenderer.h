#pragma once
#include "platform/render/Renderer.h"

namespace platform {

class ParticleRenderer : public Renderer {}; // the older particle emitter's renderer

} // namespace platform
