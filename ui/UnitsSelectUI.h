#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
struct Sprite;
}

namespace pinfolk {

// Locks the unit buttons that the player's level has not unlocked, once, when the scene starts.
class UnitsSelectUI : public engine::Behaviour {
  public:
    static inline UnitsSelectUI* Instance = nullptr;

    // Up to this level the buttons kLateButtonA and kLateButtonB are hidden, whatever their unlock levels.
    static constexpr int32_t kLateButtonsHiddenUpToLevel = 9;
    static constexpr size_t kLateButtonA = 8;
    static constexpr size_t kLateButtonB = 9;
    static constexpr float kLockedAlpha = 0.5f;

    std::vector<engine::Ref<engine::GameObject>> _unitsButtons;
    // Parallel to _unitsButtons: the player level from which each button is usable.
    std::vector<int32_t> _unitUnlockLevel;
    std::shared_ptr<engine::Sprite> _lockedSprite;
    std::vector<engine::Ref<engine::GameObject>> _unitsSelect;

    void Start() override;
    void OnDestroy() override;
    const engine::MethodTable& Methods() const override;

    void DisableAllSelectUI();
};

// The five pages of the unit bar and the marks that point at tabs with new units.
class UnitsSelectTabs : public engine::Behaviour {
  public:
    // Levels at which a tab's units arrive and its mark is shown once.
    static constexpr int32_t kNewPistolLevel = 3;
    static constexpr int32_t kNewProjectileLevel = 5;
    static constexpr int32_t kNewRifleLevel = 10;

    engine::Ref<engine::GameObject> _unitsMelee;
    engine::Ref<engine::GameObject> _unitsPistol;
    engine::Ref<engine::GameObject> _unitsProjectile;
    engine::Ref<engine::GameObject> _unitsRifle;
    engine::Ref<engine::GameObject> _unitsMisc;
    engine::Ref<engine::GameObject> _squareNewTabPistol;
    engine::Ref<engine::GameObject> _squareNewTabProjectile;
    engine::Ref<engine::GameObject> _squareNewTabRifle;

    void Start() override;
    const engine::MethodTable& Methods() const override;

    void SetTabMelee();
    void SetTabPistol();
    void SetTabProjectile();
    void SetTabRifle();
    void SetTabMisc();
    void HideAllTabs();
};

} // namespace pinfolk
