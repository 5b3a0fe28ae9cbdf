#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// What mesh and sprite renderers share: a material, shared between renderers until material() asks for
// this renderer's own copy.
class RendererComponent : public Behaviour {
  public:
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void set_sharedMaterial(std::shared_ptr<Material> m) {
        material_ = std::move(m);
        ownsInstance_ = false;
    }
    // This renderer's own material: the first call copies the shared one (or makes a white one) and
    // keeps it; changing it changes this renderer only.
    const std::shared_ptr<Material>& material() {
        if (!ownsInstance_) {
            material_ = material_ ? material_->Clone() : std::make_shared<Material>();
            ownsInstance_ = true;
        }
        return material_;
    }
    void set_material(std::shared_ptr<Material> m) {
        material_ = std::move(m);
        ownsInstance_ = true;
    }

  private:
    std::shared_ptr<Material> material_;
    bool ownsInstance_ = false;
};

} // namespace engine
