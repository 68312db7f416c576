/*
 * Looks up and edits a material's colours and textures by property name with linear searches. The
 * main colour lives in its own field with a flag, other colours in a list. Reads leave the
 * material unchanged, while writes add a missing entry.
 */
#include "platform/render/Material.h"

#include "platform/core/Log.h"

namespace platform {

bool Material::HasProperty(std::string_view property) const {
    if (property == "_Color") return hasColor;
    for (const auto& c : colors)
        if (c.name == property) return true;
    // A slot counts even when its texture name is empty, so setting just an offset makes the
    // property exist.
    return Texture(property) != nullptr;
}

Color Material::GetColor(std::string_view property) const {
    if (property == "_Color" && hasColor) return color;
    for (const auto& c : colors)
        if (c.name == property) return c.value;
    // "_Color" also ends here when hasColor is false, whatever the color field holds.
    Debug::Warning("material \"" + name + "\" has no colour \"" + std::string(property) + "\"");
    return Color(1, 1, 1, 1);
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (property == "_Color") {
        color = value;
        hasColor = true;
        return;
    }
    for (auto& c : colors)
        if (c.name == property) {
            c.value = value;
            return;
        }
    colors.push_back(MaterialColor{std::string(property), value});
}

const MaterialTexture* Material::Texture(std::string_view property) const {
    for (const auto& t : textures)
        if (t.name == property) return &t;
    return nullptr;
}

MaterialTexture& Material::TextureSlot(std::string_view property) {
    for (auto& t : textures)
        if (t.name == property) return t;
    textures.push_back(MaterialTexture{std::string(property), "", {}, {1, 1}});
    // The reference points into the vector, so use it before another slot is added.
    return textures.back();
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    const auto* t = Texture(property);
    return t ? t->offset : Vector2();
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    const auto* t = Texture(property);
    // A missing texture reads as unscaled, matching the default of a new slot.
    return t ? t->scale : Vector2(1, 1);
}

} // namespace platform
