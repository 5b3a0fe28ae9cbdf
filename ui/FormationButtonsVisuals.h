#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace pinfolk {

class CharacterManager;

// One cell of the placement grid: a tappable marker on the battlefield.
class FormationButton : public engine::Behaviour {
  public:
    // Column and row of the cell in its grid; nothing reads them.
    int32_t cellX = 0;
    int32_t cellZ = 0;

    void Init(int32_t column, int32_t row);
    // The player tapped the cell's collider: it asks the grid to place the selected troop here, unless a
    // screen above the battlefield has the pointer.
    void OnTapped();
};

// The placement grid of the battle scene: 48 cells around its own object, each holding at most one placed
// unit until the grid is restarted. It also turns pointer presses on the battlefield into cell taps.
class FormationButtonsVisuals : public engine::Behaviour {
  public:
    static inline FormationButtonsVisuals* Instance = nullptr;
    static constexpr const char* kCellTemplate = "Game/FormationButton";

    // Width and depth of the main block (it has 2 * (columns / 2) columns of cells) and the cell spacing in
    // world units.
    int32_t columns = 7;
    int32_t rows = 6;
    int32_t cellSpacing = 4;
    engine::Ref<CharacterManager> _characterManager;
    // Every cell, in creation order.
    std::vector<engine::Ref<engine::GameObject>> Buttons;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    const engine::MethodTable& Methods() const override;

    void OnPressButton(FormationButton& cell);
    void RestartButtons();
    void HideButtons();

  private:
    void SpawnFormationButton(int32_t column, int32_t row);
};

} // namespace pinfolk
