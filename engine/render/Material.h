#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture2D;

enum class RenderMode : uint8_t {
    Opaque,      // writes depth
    Transparent, // alpha-blended after opaque geometry, no depth writes
    Additive,    // added onto what is behind, no depth writes (glows, sparks)
};

// How a surface looks: a colour, an optional texture, lit or not. Shared by every renderer that holds it;
// MeshRenderer::material() makes a renderer its own copy. Named properties follow the usual names:
// "_Color" is color(), "_MainTex" is mainTexture(); other names are kept and returned as set.
class Material {
  public:
    Material() : id_(NextId()) {}
    explicit Material(const Color& color, bool lit = true) : id_(NextId()), color_(color), lit_(lit) {}
    static std::shared_ptr<Material> Create(const Color& color, bool lit = true) {
        return std::make_shared<Material>(color, lit);
    }
    // A copy with its own identity.
    std::shared_ptr<Material> Clone() const;

    std::string name;
    uint32_t id() const { return id_; }

    const Color& color() const { return color_; }
    void set_color(const Color& c) { color_ = c; }
    const std::shared_ptr<Texture2D>& mainTexture() const { return mainTexture_; }
    void set_mainTexture(std::shared_ptr<Texture2D> t) { mainTexture_ = std::move(t); }
    Vector2 mainTextureScale() const { return textureScale_; }
    void set_mainTextureScale(const Vector2& s) { textureScale_ = s; }
    Vector2 mainTextureOffset() const { return textureOffset_; }
    void set_mainTextureOffset(const Vector2& o) { textureOffset_ = o; }

    // Lit surfaces take the directional light and ambient; unlit ones show their colour as it is.
    bool lit() const { return lit_; }
    void set_lit(bool lit) { lit_ = lit; }
    RenderMode renderMode() const { return mode_; }
    void set_renderMode(RenderMode m) { mode_ = m; }

    void SetColor(std::string_view property, const Color& c);
    Color GetColor(std::string_view property) const; // black for one never set
    bool HasColor(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> t);
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property) const; // 0 for one never set

  private:
    static uint32_t NextId();
    uint32_t id_;
    Color color_ = Color::White();
    std::shared_ptr<Texture2D> mainTexture_;
    Vector2 textureScale_{1, 1}, textureOffset_{0, 0};
    bool lit_ = true;
    RenderMode mode_ = RenderMode::Opaque;
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, std::shared_ptr<Texture2D>>> textures_;
    std::vector<std::pair<std::string, float>> floats_;
};

} // namespace engine
