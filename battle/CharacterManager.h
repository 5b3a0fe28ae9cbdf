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
class Slider;
class Texture2D;
} // namespace engine

namespace pinfolk {

class Character;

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
    // Gold miners and soldiers placed in the first battle (location 0 at level 0), for its tutorial, which
    // zeroes them when it starts.
    static inline int32_t TrainedGoldMiners = 0;
    static inline int32_t TrainedSoldiers = 0;
    static constexpr int32_t kGoldMinerTroop = 0;
    static constexpr int32_t kSoldierTroop = 1;

    // Index of the troop selected when the scene starts; outside a shorter list nothing is selected.
    static constexpr int32_t kStartSelection = 14;
    // Scale of a placed unit against its template: troop kSmallTroop is a little smaller than the rest.
    static constexpr int32_t kSmallTroop = 9;
    static constexpr float kSmallTroopScale = 1.7f;
    static constexpr float kTroopScale = 2.0f;
    // Seconds the gold warning stays up, and the gold pop-up.
    static constexpr float kGoldWarningSeconds = 2.0f;
    static constexpr float kAddedGoldSeconds = 0.7f;
    // Child of a unit button shown as its outline while it is the last one queued.
    static constexpr const char* kHighlightChild = "Highlight";

    // ---- set on the scene object ----

    // Created at the spot of every new unit; may be none.
    const engine::Prefab* newUnitEffect = nullptr;
    // Mouse cursor outside and inside selection mode; none is the system arrow.
    std::shared_ptr<engine::Texture2D> cursorTexture;
    std::shared_ptr<engine::Texture2D> cursorTexture1;
    // Index = troop index, the same in the unit bar.
    std::vector<Troop> troops;
    // Outline the pressed unit button when a troop is queued.
    bool highlightSelectedButton = false;
    // By troop index, filled by the scene: the slider that shows the build of that troop.
    std::vector<engine::Ref<engine::Slider>> buildSliders;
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
    // The build queue: troop indexes waiting, the one in build (-1: none) and its seconds.
    std::vector<int32_t> buildQueue;
    int32_t unitInBuild = -1;
    float buildTimeLeft = 0.0f;
    float buildTimeTotal = 0.0f;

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

    // ---- the build queue: units bought now, made one after another at the castle gate ----

    // 0 to 1 through the build in progress; 0 when none runs.
    float CurrentBuildProgress() const;
    // Selects the troop (outlining its button when asked) and queues it.
    void selectUnit(int32_t index);
    // Takes the troop's price and queues it, or shows the gold warning; nothing after the battle or for an
    // index outside the list.
    void AddCharacterToBuildQueue(int32_t index);
    void StartNextBuild();
    // Each unit button's badge shows how many of its troop wait in the queue.
    void RefreshBuildQueueBadges();
    // Counts the build down; at its end the unit leaves the gate and the next build starts.
    void BuildTick();

  private:
    void FinishBuild();
    void ShowBuildSliders();
    void PlayReadySound(int32_t index);
    engine::Routine GoldWarning();
    // The gold the buttons were last coloured for; none before the first colouring.
    std::optional<int32_t> colouredFor_;
    engine::Routine AddedGoldPopup();
    // Units out of the gate this frame, given the army's order once they have started.
    std::vector<engine::Ref<Character>> leftTheGate_;
};

} // namespace pinfolk
