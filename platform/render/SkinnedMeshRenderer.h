/*
 * A distinct renderer type that adds no members to Renderer.
 */
#pragma once
#include "platform/render/Renderer.h"

namespace platform {

class SkinnedMeshRenderer : public Renderer {};

} // namespace platform
