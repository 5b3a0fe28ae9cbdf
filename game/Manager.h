#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace pinfolk {

// The campaign side of a battle scene: builds the chosen location's battlefield, shows its mission, tracks
// both castles, decides victory by the mission's goal and defeat by the fall of the player's castle, drips
// gold, counts the units on the field, and after the result marks the location complete and leads back to
// the map (or to the outro after the last locations).
class Manager : public engine::Behaviour {
  public:
    static inline Manager* Instance = nullptr;
    // The opaque panel that fades out when the battle starts.
    static inline engine::Ref<engine::GameObject> StartMenu;

    // ---- mission goals, set on the scene object ----

    bool destroyCastle = false;
    // Enemy kills to reach; 0: no such goal.
    int32_t killEnemies = 0;
    // Seconds of battle to hold out; 0: no such goal.
    int32_t timeSeconds = 0;
    // Alpha per second at which the start panel fades; > 0.
    float fadespeed = 1.0f;
    engine::Ref<engine::GameObject> Minimap;

    // ---- found by name when it starts ----

    engine::Ref<engine::GameObject> gameOverPanel, victoryPanel, gamePanel, characterPanel;
    engine::Ref<engine::GameObject> showHideUnitsButton, showHideMinimapButton, unitCountLabel;
    engine::Ref<engine::GameObject> playerCastleText, enemyCastleText;
    engine::Ref<engine::GameObject> playerCastleBar, enemyCastleBar;
    engine::Ref<engine::GameObject> missionPanel;

    float playerCastleStrength = 0, enemyCastleStrength = 0;
    float playerCastleMax = 0, enemyCastleMax = 0;
    // Seconds of battle: the clock runs from the moment play is pressed.
    float missionTime = 0;
    // Seconds to the next gold drip.
    float goldDripTimer = 30;
    bool fadingStartPanel = false;
    float startPanelAlpha = 1;
    bool startPanelDone = false;
    bool minimapShown = false;
    bool victoryHandled = false;

    // The mission text of these goals.
    static std::string MissionText(bool destroyCastle, int32_t killEnemies, int32_t timeSeconds);
    // "Player Units: 3  |  Enemy Units: 5  |  Selected Units: 1".
    static std::string UnitCountText(int players, int enemies, int selected);

    void startGame();
    void surrender();
    void endGame();
    void LoadOutro();
    void openMissionPanel();
    void showHideMinimap();
    void showHideUnits();
    void ShowVictory();
    // Loads "Map", or the battle scene again while the game has no map.
    void BackToMap();
    // Where a won battle leads: the outro after the last locations of the last zone, else the map.
    void LeaveAfterVictory();
    void SumCastleLives();
    // Whether a victory the battle controller declares now completes the location: the victory is handled
    // already, or no defeat came before it.
    bool VictoryEarned() const { return victoryHandled || !lostBefore_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    const engine::MethodTable& Methods() const override;

  private:
    bool BattleRunning() const;
    bool MissionWon() const;
    bool FirstBattle() const;
    bool FlowLost() const;
    engine::Routine ReturnAfterGameOver();
    engine::Routine ShowVictoryAfterPause();
    engine::Routine LeaveAfterPause();

    // The stored level when the scene started: the flow raises it at a victory, before the steps that
    // ask which zone was played.
    int32_t startLevel_ = 0;
    bool victoryShown_ = false;
    bool gameOverHandled_ = false;
    // The battle was lost in an earlier frame: no victory counts any more.
    bool lostBefore_ = false;
    bool leaving_ = false;
    // What the labels show, so that their texts are rebuilt only on a change.
    int shownPlayerStrength_ = -1, shownEnemyStrength_ = -1;
    int shownCounts_[3] = {-1, -1, -1};
};

} // namespace pinfolk
