#include "platform/scene/Component.h"

#include "platform/core/TypeRegistry.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Reflect.h"
#include "platform/scene/Transform.h"

namespace platform {

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name;
}
const std::string& Component::tag() const {
    return owner_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return owner_->tag == t;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_ && owner_->inWorld_) Engine::Current().RefreshLive(*this);
}

const TypeInfo* Component::Type() const {
    return TypeRegistry::Find(typeid(*this));
}

std::string Component::DisplayName() const {
    const TypeInfo* t = Type();
    return (owner_ ? owner_->name : std::string("?")) + "." + (t ? t->name : std::string("component"));
}

bool Component::ReadExtra(std::string_view, Json&) const {
    return false;
}
bool Component::WriteExtra(std::string_view, const Json&) {
    return false;
}

} // namespace platform
