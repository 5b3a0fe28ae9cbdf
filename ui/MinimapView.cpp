/*
 * Repaints the map in a CPU pixel buffer and uploads it to the texture in LateUpdate. Start
 * collects the obstacle positions and castle pieces once and sizes the buffer. Draw paints from
 * back to front, so a later layer covers an earlier one and the units end up on top. Box and Dot
 * both place their shapes through ToTexel.
 */
#include "ui/MinimapView.h"

#include <algorithm>

#include "battle/Castle.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/Image.h"
#include "model/GameModel.h"

namespace pinfolk {

void MinimapView::Start() {
    texture_ = std::make_shared<engine::Texture2D>(width, height);
    texture_->set_filterMode(engine::FilterMode::Point);
    texture_->set_wrapMode(engine::TextureWrapMode::Clamp);
    // The ground takes the field's own colour, whichever biome dressed it.
    if (engine::GameObject* ground = engine::GameObject::FindWithTag("Battle ground"))
        if (auto* r = ground->GetComponentInChildren<engine::MeshRenderer>())
            if (r->sharedMaterial()) ground_ = r->sharedMaterial()->color();
    // Obstacles that carry a Castle are left out because castles_ draws them as boxes. Only
    // positions are kept, so an obstacle that moves later stays where it was found.
    for (const engine::NavMeshObstacle* o : engine::FindObjectsOfType<engine::NavMeshObstacle>())
        if (!o->GetComponent<Castle>()) obstacles_.push_back(o->transform().position());
    for (Castle* piece : engine::FindObjectsOfType<Castle>())
        castles_.emplace_back(piece);
    // Stored row by row, width texels to a row. Width and height must keep their values from here
    // on, since Box and Dot index with them.
    pixels_.assign(static_cast<size_t>(width * height), ground_);
    if (auto* image = GetComponent<engine::Image>()) {
        image->set_sprite(engine::Sprite::Create(texture_));
        image->set_color(engine::Color::White());
    }
}

// With the default bounds a texel covers 2 by 2 world units: x = 50, z = 30 gives u = 0.625 and v
// = 0.75, so texel (125, 45). Both outputs are written even when the result is false.
bool MinimapView::ToTexel(const engine::Vector3& world, int& x, int& y) const {
    const float u = (world.x - worldMin.x) / (worldMax.x - worldMin.x);
    const float v = (world.z - worldMin.y) / (worldMax.y - worldMin.y);
    x = static_cast<int>(u * static_cast<float>(width));
    y = static_cast<int>(v * static_cast<float>(height));
    return u >= 0 && u < 1 && v >= 0 && v < 1;
}

void MinimapView::Box(const engine::Vector3& lo, const engine::Vector3& hi, const engine::Color& c) {
    int x0, y0, x1, y1;
    ToTexel(lo, x0, y0);
    ToTexel(hi, x1, y1);
    // The clamps keep the writes inside the buffer: with the defaults worldMax.y maps to row 60
    // and is drawn in row 59. A corner off the map moves to the nearest edge.
    x0 = std::clamp(x0, 0, width - 1);
    x1 = std::clamp(x1, 0, width - 1);
    y0 = std::clamp(y0, 0, height - 1);
    y1 = std::clamp(y1, 0, height - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            pixels_[static_cast<size_t>(y * width + x)] = c;
}

// Radius 0 paints one texel and radius 1 a 3 by 3 square, cut off at the map's edges. A centre off
// the map paints nothing.
void MinimapView::Dot(const engine::Vector3& at, int radius, const engine::Color& c) {
    int cx, cy;
    if (!ToTexel(at, cx, cy)) return;
    for (int y = std::max(cy - radius, 0); y <= std::min(cy + radius, height - 1); ++y)
        for (int x = std::max(cx - radius, 0); x <= std::min(cx + radius, width - 1); ++x)
            pixels_[static_cast<size_t>(y * width + x)] = c;
}

void MinimapView::LateUpdate() {
    if (!texture_ || texture_->width() == 0) return;
    Draw();
    texture_->SetPixels(pixels_);
    texture_->Apply();
}

void MinimapView::Draw() {
    std::fill(pixels_.begin(), pixels_.end(), ground_);
    const engine::Color obstacle{ground_.r * 0.55f, ground_.g * 0.55f, ground_.b * 0.55f, 1};
    for (const engine::Vector3& o : obstacles_)
        Dot(o, 0, obstacle);
    for (const auto& ref : castles_) {
        Castle* piece = ref.Get();
        if (!piece) continue;
        const auto* box = piece->GetComponent<engine::Collider>();
        if (!box) continue;
        const engine::Bounds b = box->bounds();
        const bool enemy = piece->gameObject().CompareTag("Enemy Castle");
        const engine::Color c =
            enemy ? engine::Color{0.55f, 0.2f, 0.2f, 1} : engine::Color{0.2f, 0.3f, 0.6f, 1};
        Box(b.min(), b.max(), c);
    }
    // The stretch of field the camera looks at: its frame.
    if (engine::Camera* cam = engine::Camera::main()) {
        const float x = cam->transform().position().x;
        const engine::Color frame{1, 1, 1, 1};
        // With the default bounds, a camera at x = 1 puts the two lines in columns 85 and 115.
        Box({x - 30, 0, worldMin.y}, {x - 30, 0, worldMax.y}, frame);
        Box({x + 30, 0, worldMin.y}, {x + 30, 0, worldMax.y}, frame);
    }
    for (const auto* list : {&GameModel::PlayerTroops, &GameModel::PlayerMiners})
        for (const auto& unit : *list)
            if (engine::Transform* t = unit.Get()) Dot(t->position(), 0, playerColor);
    for (const auto* list : {&GameModel::EnemyTroops, &GameModel::EnemyMiners})
        for (const auto& unit : *list)
            if (engine::Transform* t = unit.Get()) Dot(t->position(), 0, enemyColor);
}

} // namespace pinfolk
