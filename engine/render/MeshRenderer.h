#pragma once
#include <vector>

#include "engine/render/MeshFilter.h"
#include "engine/render/RendererComponent.h"

namespace engine {

// Draws the mesh of the object's MeshFilter with its material at the object's transform. Renderers with
// the same mesh, texture and render mode are drawn together in one instanced draw, each with its own
// matrix and colour (the material's colour times `color`).
class MeshRenderer : public RendererComponent {
  public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> m) { set_sharedMaterial(std::move(m)); }

    // Multiplies the material's colour for this renderer alone, without a material of its own.
    Color color = Color::White();

    // The mesh filter found when the renderer was enabled (a filter added later is found at the next draw).
    MeshFilter* meshFilter() const;

    static const std::vector<MeshRenderer*>& all();

    void OnEnable() override;
    void OnDisable() override;

  private:
    mutable MeshFilter* filter_ = nullptr;
    int slot_ = -1;
};

} // namespace engine
