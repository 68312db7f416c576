#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "platform/scene/Reflect.h"

namespace platform {

struct MaterialColor {
    std::string name;
    Color value = Color(1, 1, 1, 1);
    static void Reflect(StructFields<MaterialColor>& f) {
        f("name", &MaterialColor::name);
        f("value", &MaterialColor::value);
    }
};

struct MaterialTexture {
    std::string name; // "_MainTex" is the main texture
    std::string texture;
    Vector2 offset;
    Vector2 scale{1, 1};
    static void Reflect(StructFields<MaterialTexture>& f) {
        f("name", &MaterialTexture::name);
        f("texture", &MaterialTexture::texture);
        f("offset", &MaterialTexture::offset);
        f("scale", &MaterialTexture::scale);
    }
};

// Surface state of one renderer (each renderer owns its materials, so a change never leaks to another).
// "_Color" is `color`; other named colours (such as "_TintColor") and textures are listed by name.
struct Material {
    std::string name;
    std::string shader;
    Color color = Color(1, 1, 1, 1);
    bool hasColor = true;
    std::vector<MaterialColor> colors;
    std::vector<MaterialTexture> textures;
    int renderQueue = 2000;

    static void Reflect(StructFields<Material>& f) {
        f("name", &Material::name);
        f("shader", &Material::shader);
        f("color", &Material::color);
        f("hasColor", &Material::hasColor);
        f("colors", &Material::colors);
        f("textures", &Material::textures);
        f("renderQueue", &Material::renderQueue);
    }

    bool HasProperty(std::string_view property) const;
    // A missing colour reads as white (and logs a warning); setting one adds it.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);

    std::string mainTexture() const { return Texture("_MainTex") ? Texture("_MainTex")->texture : ""; }
    void SetMainTexture(const std::string& texture) { TextureSlot("_MainTex").texture = texture; }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(Vector2 scale) { SetTextureScale("_MainTex", scale); }
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset) {
        TextureSlot(property).offset = offset;
    }
    Vector2 GetTextureScale(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale) { TextureSlot(property).scale = scale; }

    const MaterialTexture* Texture(std::string_view property) const;
    MaterialTexture& TextureSlot(std::string_view property); // added when missing
};

} // namespace platform
