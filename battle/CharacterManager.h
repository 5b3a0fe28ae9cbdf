#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "battle/Troop.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Texture2D;
}

namespace pinfolk {

// The player's army builder of the battle scene: the troop list, the selected troop, and placing that
// troop on a cell of the placement grid for its price in gold. Reached through Instance.
class CharacterManager : public engine::Behaviour {
  public:
    static inline CharacterManager* Instance = nullptr;
    // Selection mode of the battle screen (units picked by hand) is on.
    static inline bool selectionMode = false;
    // Hidden when selection mode ends; may be empty.
    static inline engine::Ref<engine::GameObject> target;
    static inline engine::Vector3 clickedPos{0, 0, 0};

    // Index of the troop selected when the scene starts; outside a shorter list nothing is selected.
    static constexpr int32_t kStartSelection = 14;
    // Scale of a placed unit against its template: troop kSmallTroop is a little smaller than the rest.
    static constexpr int32_t kSmallTroop = 9;
    static constexpr float kSmallTroopScale = 1.7f;
    static constexpr float kTroopScale = 2.0f;
    // Seconds the gold warning stays up, and the gold pop-up.
    static constexpr float kGoldWarningSeconds = 2.0f;
    static constexpr float kAddedGoldSeconds = 0.7f;

    // ---- set on the scene object ----

    // Created at the spot of every new unit; may be none.
    const engine::Prefab* newUnitEffect = nullptr;
    // Mouse cursor outside and inside selection mode; none is the system arrow.
    std::shared_ptr<engine::Texture2D> cursorTexture;
    std::shared_ptr<engine::Texture2D> cursorTexture1;
    // Index = troop index, the same in the unit bar.
    std::vector<Troop> troops;
    // Units whose `selected` flag is cleared when selection mode ends.
    std::vector<engine::Ref<engine::GameObject>> selectedCharacters;

    // ---- run-time ----

    int32_t selectedUnit = kStartSelection;
    int32_t lastAddedGold = 0;
    engine::Ref<engine::GameObject> charactersRoot;
    engine::Ref<engine::GameObject> selectionButton;
    engine::Ref<engine::GameObject> goldText;
    engine::Ref<engine::GameObject> addedGoldText;
    engine::Ref<engine::GameObject> goldWarning;
    // Raised whenever the selection changes.
    engine::Event UnitSelectAction;

    void Awake() override;
    void Start() override;
    // Greys out the unit buttons again whenever the gold changed, whoever changed it.
    void Update() override;
    void OnDestroy() override;
    const engine::MethodTable& Methods() const override;

    void OnSelectUnit(int32_t index);
    int32_t SelectedUnit() const { return selectedUnit; }
    // The troop's price; 0 (and one logged line) for an index outside the list.
    int32_t GetUnitPrice(int32_t index) const;
    // Places the selected troop on the cell and takes its price, or shows the gold warning when gold is
    // short. Nothing once the battle is over or when no troop of the list is selected.
    void SpawnCharacter(engine::GameObject& cell);
    void AddGold(int32_t amount, bool show);
    void RefreshTroopButtonColors();
    void ShowGoldWarning();
    void selectCharacters();
    void OnUnitSelectInvoke();

  private:
    engine::Routine GoldWarning();
    // The gold the buttons were last coloured for; none before the first colouring.
    std::optional<int32_t> colouredFor_;
    engine::Routine AddedGoldPopup();
};

} // namespace pinfolk
