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

    // Enemy units wear GameModel::EnemyColor, player units the stored player colour; when the two are the
    // same the enemy takes the next colour of the tables, so the armies always differ. A stored colour
    // outside the tables is read as colour 0, with one logged line naming it.
    void ApplyColors();
    // The colour index each side wears with tables of `count` colours.
    static int PlayerColorIndex(int count);
    static int EnemyColorIndex(int count);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    const engine::MethodTable& Methods() const override;
};

} // namespace pinfolk
