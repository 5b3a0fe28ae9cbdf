#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/networking/NetworkBehaviour.h"
#include "engine/physics/Physics.h"
#include "engine/widgets/GUI.h"
#include "net/NetMessages.h"

namespace engine {
struct Prefab;
class Image;
class Text;
class Button;
class Texture2D;
class Light;
} // namespace engine

namespace pinfolk {

// A troop of the two-player army: the unit it places, its price, and what its button shows.
struct MultiplayerTroop {
    const engine::Prefab* deployableTroops = nullptr;
    engine::Color buttonImage = engine::Color::White();
    std::string label;
    int32_t troopCosts = 0;
    // The unit template's own values, shown on its button.
    float damage = 0.0f, lives = 0.0f;
    engine::Ref<engine::GameObject> button;
};

// Tokens for commands a client may send only so often: `perSecond` come back each second, up to `burst`.
struct CommandBudget {
    float perSecond = 10.0f, burst = 10.0f, tokens = 10.0f;
    void Refill(float seconds) { tokens = std::min(burst, tokens + seconds * perSecond); }
    bool Take() {
        if (tokens < 1.0f) return false;
        tokens -= 1.0f;
        return true;
    }
};

// The army builder of the two-player battle, one on each player object: on the local player's it pays gold
// over time, builds the troop buttons, places units where the player clicks (on its own half, with the
// gold), charges and drops the bomb, selects units with a dragged box and keeps the kill feed; the other
// player's copy carries that player's messages. On the host's copy of the joining player's object it
// checks every command against what it knows of that player: gold, half, ground, bomb charge and rate.
class CharacterManagerMultiplayer : public engine::NetworkBehaviour, public engine::IOnGUI {
  public:
    static constexpr const char* kNetClassName = "CharacterManagerMultiplayer";
    using NetMessagesCarried = std::tuple<CmdSpawnUnitArgs, CmdEnemyUnitKilledArgs, CmdSpawnExplosionArgs,
                                          RpcAddTagsArgs, RpcEnemyUnitKilledArgs>;

    // Screen objects it looks up by name.
    static constexpr const char* kTarget = "target";
    static constexpr const char* kKillsList = "Kills list";
    static constexpr const char* kSelectionButton = "Character selection button";
    static constexpr const char* kTroopButtons = "Character buttons";
    static constexpr const char* kGoldWarning = "gold warning";
    static constexpr const char* kLoadingBar = "Loading bar";
    static constexpr const char* kBombButton = "Bomb button";
    static constexpr const char* kBombRange = "Bomb range";
    static constexpr const char* kGoldBar = "Gold bar";
    static constexpr const char* kGoldText = "Gold text";
    static constexpr const char* kDeployWarning1 = "Unit deploy warning 1";
    static constexpr const char* kDeployWarning2 = "Unit deploy warning 2";
    static constexpr const char* kTwoPlayerControls = "Mobile multiplayer";
    // Kill-feed lines kept; the oldest goes when another comes.
    static constexpr size_t kMaxKillLabels = 6;

    engine::GUIStyle rectangleStyle;
    const engine::Prefab* newUnitEffect = nullptr;
    std::shared_ptr<engine::Texture2D> cursorTexture, cursorTexture1;
    bool highlightSelectedButton = true;
    engine::Color buttonHighlight{1, 1, 0, 1};
    const engine::Prefab* button = nullptr;
    // Charge gained per second (1 = full).
    float bombLoadingSpeed = 0.1f;
    // Units within half of it die; also the range indicator's spot angle. World units.
    float BombRange = 12.0f;
    const engine::Prefab* bombExplosion = nullptr;
    const engine::Prefab* killLabel = nullptr;
    bool ownHalfOnly = true;
    float maxGold = 500.0f;
    // Seconds between payments; > 0.
    float addGoldTime = 2.0f;
    int32_t addGold = 10;
    std::vector<MultiplayerTroop> troops;
    float gold = 100.0f;

    // Shared by both instances of a device.
    static inline engine::Ref<engine::GameObject> target;
    static inline bool selectionMode = false;

    bool host = false;
    int32_t player1kills = 0, player2kills = 0;
    int32_t selectedTroopIndex = 0;
    float bombCharge = 0.0f;
    bool bombArmed = false;
    std::vector<engine::GameObject*> ownUnits;
    engine::Vector3 dragStart{0.0f}, dragEnd{0.0f};
    bool showSelectionBox = false, dragging = false;

    engine::Ref<engine::GameObject> killsList, selectionButton, troopButtonsPanel, goldWarning,
        bombLoadingBar, bombButton, bombRangeIndicator, unitDeployWarning1, unitDeployWarning2;
    engine::Ref<engine::Image> goldBar;
    engine::Ref<engine::Text> goldText;

    CharacterManagerMultiplayer();
    const engine::MethodTable& Methods() const override;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    void selectCharacters();
    void selectUnit(int32_t index);
    void placeBomb();
    void OnBombButton();
    void OnCharacterSelectionButton();
    void enemyUnitKilled(const std::string& tag, const std::string& unitType);
    void AddGold();

    // Sending operations.
    void CallCmdSpawnUnit(const engine::Vector3& position, int32_t troopIndex);
    void CallCmdEnemyUnitKilled(const std::string& tag, const std::string& unitType);
    void CallCmdSpawnExplosion(const engine::Vector3& position);
    void CallRpcAddTags(engine::GameObject* unit, const std::string& tag, const std::string& attackTag,
                        const std::string& attackCastleTag, const engine::Color& colour);
    void CallRpcEnemyUnitKilled(const std::string& tag, const std::string& unitType);

    void OnNetCommand(const CmdSpawnUnitArgs& a);
    void OnNetCommand(const CmdEnemyUnitKilledArgs& a);
    void OnNetCommand(const CmdSpawnExplosionArgs& a);
    void OnNetRpc(const RpcAddTagsArgs& a);
    void OnNetRpc(const RpcEnemyUnitKilledArgs& a);

    // Whether a click at `point` on this player's field may place a unit (the half rule alone).
    bool OnOwnHalf(const engine::Vector3& point) const;
    // The host's view of the joining player: what it may still spend, its bomb charge, what it dropped.
    float serverGold() const { return serverGold_; }
    float serverBombCharge() const { return serverBombCharge_; }
    uint64_t refusedCommands() const { return refused_; }
    // Match controllers present on this device.
    size_t PlayersOnDevice() const;
    static void ResetStatics();

  private:
    void BuildTroopButtons();
    void HandleClick(const engine::RaycastHit& hit);
    void DropBomb(const engine::Vector3& point);
    void SpawnUnitHere(const engine::Vector3& point, int32_t troopIndex, bool player1);
    void KillWithin(std::string_view tag, const engine::Vector3& point);
    void SpawnNetworked(const engine::Prefab* prefab, const engine::Vector3& at);
    bool AcceptPlacement(const engine::Vector3& position) const;
    void Refuse(const char* why);
    void ShowKillLabel(const std::string& unitType);
    void ServerTrackClient(float seconds);
    void StartGoldWarning();
    void StartDeployWarning(int which);
    engine::Routine ShowGoldWarningRoutine();
    engine::Routine ShowDeployWarningRoutine(int which);

    float serverGold_ = 0.0f, serverBombCharge_ = 0.0f, serverPayTimer_ = -1.0f;
    bool serverTracking_ = false;
    CommandBudget spawnBudget_{10.0f, 10.0f, 10.0f};
    uint64_t refused_ = 0;
    std::deque<engine::Ref<engine::GameObject>> killLabels_;
};

} // namespace pinfolk
