#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class RendererComponent;
class SpriteRenderer;
} // namespace engine

namespace pinfolk {

// Paints a unit (or its ragdoll) in its army's colour from the scene's MaterialsSettings.
class UnitColors : public engine::Behaviour {
  public:
    bool IsEnemy = false;
    std::vector<engine::Ref<engine::RendererComponent>> _renderers;
    std::vector<engine::Ref<engine::SpriteRenderer>> _lazerSwordSpriteRenderers;

    // Enemy units wear GameModel::EnemyColor, player units the stored player colour. A colour index
    // outside the tables changes nothing and logs one line.
    void ApplyColors();

    void Start() override;
    const engine::MethodTable& Methods() const override;
};

} // namespace pinfolk
