#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/networking/NetworkBehaviour.h"
#include "net/NetMessages.h"

namespace engine {
class Image;
class Text;
class CanvasGroup;
} // namespace engine

namespace pinfolk {

class CharacterManagerMultiplayer;

// The match controller of the two-player battle, one on each player object (so two on every device): it
// gives each player its side, tags the castles under its object and colours the flags, holds the game
// until both players are present, fades the connection panel, shows both castle totals, times the battle,
// ends it for both devices when one side's castles have fallen, and leads back to the menu.
class GameManagerMultiplayer : public engine::NetworkBehaviour {
  public:
    static constexpr const char* kNetClassName = "GameManagerMultiplayer";
    using NetMessagesCarried = std::tuple<RpcEndBattleArgs>;

    // Names of the screen objects it looks up.
    static constexpr const char* kConnectionPanel = "Connection";
    static constexpr const char* kLeftCastleText = "Left castle strength text";
    static constexpr const char* kRightCastleText = "Right castle strength text";
    static constexpr const char* kLeftCastleBar = "Left castle strength bar";
    static constexpr const char* kRightCastleBar = "Right castle strength bar";
    static constexpr const char* kResultPanel = "Battle result";
    static constexpr const char* kResultTitle = "result title";
    static constexpr const char* kDuration = "duration";
    static constexpr const char* kKilledEnemies = "killed enemies";
    static constexpr const char* kKilledAllies = "killed allies";

    // Alpha per second of both panel fades; > 0.
    float fadespeed = 1.0f;
    // The player object's camera, shown for the local player only.
    engine::Ref<engine::GameObject> cam;

    // Shared by both controllers of a device.
    static inline engine::Ref<engine::GameObject> connectionPanel;
    static inline bool battleEnded = false;
    // Called once the host has shown its result and stopped the match (a headless host then quits).
    static inline std::function<void()> onHostStopped;

    engine::Ref<engine::Text> leftCastleText, rightCastleText;
    engine::Ref<engine::Image> leftCastleBar, rightCastleBar;
    engine::Ref<engine::GameObject> resultPanel;
    engine::Ref<engine::Text> resultTitle, durationText, killedEnemiesText, killedAlliesText;
    float player1CastleLives = 0, player2CastleLives = 0;
    float player1CastleMax = 0, player2CastleMax = 0;
    bool fadingConnectionPanel = false;
    float connectionPanelAlpha = 1.0f;
    // Seconds of battle, from the moment both players are present.
    float battleTime = 0.0f;

    GameManagerMultiplayer();

    void OnStartLocalPlayer() override;
    void Start() override;
    void Update() override;

    void endBattle(float player1Lives, float player2Lives, float duration, int32_t player1Kills,
                   int32_t player2Kills);
    void backToMenu();
    void CallRpcEndBattle(float player1Lives, float player2Lives, float duration, int32_t player1Kills,
                          int32_t player2Kills);
    void OnNetRpc(const RpcEndBattleArgs& args);

    // Match controllers on this device (one per player present).
    size_t ControllersOnDevice() const;
    // Sums the lives of this device's castles of each side (pieces at 0 or below count nothing).
    void ComputeCastleTotals();
    // "83.4s" for 83.44 seconds.
    static std::string DurationText(float seconds);
    static void ResetStatics();

  private:
    void TagCastlesAndFlags(bool player2);
    void ShowHud(bool host);
    CharacterManagerMultiplayer* Army() const;
    engine::CanvasGroup* ResultGroup() const;
    bool host() const;

    bool matchSeen_ = false; // both players were present once
    bool stopped_ = false;   // the result has shown and the match was stopped
};

} // namespace pinfolk
