#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Texture2D;
} // namespace engine

namespace pinfolk {

class Castle;

// The battlefield seen from above in its panel's image: the ground, the castles' standing pieces, the
// obstacles, both armies as dots and the stretch the camera looks at. Drawn into a small texture of its own.
// The ground, castles and obstacles are found when it is first shown.
class MinimapView : public engine::Behaviour {
  public:
    engine::Vector2 worldMin{-200, -60}; // x and z of the map's lower-left corner, world units
    engine::Vector2 worldMax{200, 60};
    int width = 200, height = 60; // texels
    engine::Color playerColor = engine::Color::Hex(0x4a8cff);
    engine::Color enemyColor = engine::Color::Hex(0xff4a4a);

    void Start() override;
    void LateUpdate() override;
    const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }
    // The texel a world point falls on; false off the map.
    bool ToTexel(const engine::Vector3& world, int& x, int& y) const;

  private:
    void Draw();
    void Box(const engine::Vector3& lo, const engine::Vector3& hi, const engine::Color& c);
    void Dot(const engine::Vector3& at, int radius, const engine::Color& c);

    std::shared_ptr<engine::Texture2D> texture_;
    std::vector<engine::Color> pixels_;
    engine::Color ground_{0.35f, 0.55f, 0.3f, 1};
    std::vector<engine::Ref<Castle>> castles_;
    std::vector<engine::Vector3> obstacles_;
};

} // namespace pinfolk
