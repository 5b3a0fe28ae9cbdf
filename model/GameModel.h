#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "model/LocationInfo.h"

namespace engine {
class GameObject;
class Sprite;
class Transform;
} // namespace engine

namespace pinfolk {

class Castle;
class Character;
class GoldResource;
// Defined with the battlefield scenery; Forest is 0.
enum class TerrainBiome : int;

enum class ArmyOrder : int32_t { Defend = 0, Attack = 1 };

// The state every part of the game shares, for the whole run: it outlives scenes, and only ResetBattle
// renews the per-battle part. Main thread only.
class GameModel {
  public:
    GameModel() = delete;

    // Live units of one side, as handles: an entry whose unit was destroyed without being removed reads as
    // empty. Each side's two lists move in step as long as only Add/Remove touch them. Do not add or remove
    // while walking a list.
    using UnitList = std::vector<engine::Ref<engine::Transform>>;
    using UnitObjectList = std::vector<engine::Ref<engine::GameObject>>;
    // Bumped by every Add, Remove and ResetBattle, so that a copy taken of the lists knows when it is stale.
    static inline uint64_t UnitListsVersion = 0;
    // Units that joined each side since the lists were last emptied (summoned ones included).
    static inline int64_t PlayerTroopsJoined = 0;
    static inline int64_t EnemyTroopsJoined = 0;

    static inline int32_t Gold = 0;
    static inline ArmyOrder PlayerOrder = ArmyOrder::Defend;
    static inline ArmyOrder EnemyOrder = ArmyOrder::Defend;
    // Piles add and remove themselves.
    static inline std::vector<engine::Ref<GoldResource>> GoldResources;
    // Castle pieces of each side, by their tag; they add themselves while enabled.
    static inline std::vector<engine::Ref<Castle>> PlayerCastlePieces;
    static inline std::vector<engine::Ref<Castle>> EnemyCastlePieces;
    // Every enabled unit controller, of both sides: the battle screen counts the selected ones.
    static inline std::vector<engine::Ref<Character>> Characters;
    static inline UnitList PlayerMiners;
    static inline UnitList PlayerTroops;
    static inline UnitObjectList PlayerTroopObjects;
    static inline UnitList EnemyMiners;
    static inline UnitList EnemyTroops;
    static inline UnitObjectList EnemyTroopObjects;
    // The campaign location chosen for the next battle, if any.
    static inline std::optional<pinfolk::LocationInfo> LocationInfo;
    // Index of the chosen location within its zone.
    static inline int32_t LocationIndex = 0;
    static inline std::shared_ptr<const engine::Sprite> EnemyHouseSprite;
    static inline int32_t EnemyColor = 0;
    // A first-person mode (sniper or rocket) is active.
    static inline bool FPSMode = false;
    static inline TerrainBiome Biome = TerrainBiome{0};
    // Seconds of game time since the scene loaded.
    static inline float LastShotTime = 0.0f;
    static inline float ModeSwitchTime = 0.0f;
    static inline bool EasyMode = false;

    // Easy-mode damage rules: the player has few / no units when they number fewer than these.
    static constexpr int32_t FewTroopsThreshold = 3;
    static constexpr int32_t NoTroopsThreshold = 1;
    // Highest level that still raises the start gold.
    static constexpr int32_t GoldLevelCap = 55;

    // Raised with every order raiser of that side; nobody listens.
    static inline engine::Event OnPlayerOrderChanged;
    static inline engine::Event OnEnemyOrderChanged;
    static inline engine::Event OnPlayerAttack;
    static inline engine::Event OnPlayerDefend;
    static inline engine::Event OnPlayerStop;
    static inline engine::Event OnPlayerStandDown;
    static inline engine::Event OnEnemyAttack;
    static inline engine::Event OnEnemyDefend;
    static inline engine::Event OnEnemyStop;
    static inline engine::Event OnBattleSceneStarted;
    static inline engine::Event OnLocationButtonPressed;

    static void AddPlayerTroop(engine::Transform& unit);
    // Removes the first entry of the unit and, independently, of its object; absent entries are ignored.
    static void RemovePlayerTroop(engine::Transform& unit);
    static void AddEnemyTroop(engine::Transform& unit);
    static void RemoveEnemyTroop(engine::Transform& unit);

    // Each stores its side's order (where it has one), then raises the order-changed event (where it has
    // one), then its own event.
    static void PlayerAttack();
    static void PlayerDefend();
    static void PlayerStop();
    static void PlayerStandDown();
    static void EnemyAttack();
    static void EnemyDefend();
    static void EnemyStop();
    static void RaiseBattleSceneStarted();
    static void RaiseLocationButtonPressed();

    // At the start of a battle scene: start gold, first-person state cleared, player order Defend (no
    // event), every unit and gold list emptied. Location, enemy order, biome and difficulty stay.
    static void ResetBattle();
    // Gold = the start budget of the stored level.
    static void ComputeStartGold();

    // Stored progress; every call reads or writes the store anew.
    struct Keys {
        static constexpr std::string_view Level = "LEVEL";
        static constexpr std::string_view FirstLaunch = "FIRST_LAUNCH";
        static constexpr std::string_view FirstMissionPressed = "FIRST_MISSION_PRESSED";
        static constexpr std::string_view TutorialFinished = "TUTORIAL_FINISHED";
        static constexpr std::string_view PlayerColor = "PLAYER_COLOR";
        static constexpr std::string_view PlayerColorSet = "PLAYER_COLOR_SET";
        static constexpr std::string_view TabShownPrefix = "TAB_SHOWN";
        static constexpr std::string_view AddedFeatures = "ADDED_FEATURES";
        static constexpr std::string_view EasyModePrefs = "EASY_MODE_PREFS";
        static constexpr std::string_view EasyModeSet = "EASY_MODE_SET";
        static constexpr std::string_view ZoneUnlockedNotificationPrefix =
            "ZONE_UNLOCKED_NOTIFICATION_SHOWED";
        // "TAB_SHOWN12": the number in plain decimal, no separator.
        static std::string TabShown(int tab);
        static std::string ZoneUnlockedNotification(int zone);
    };

    static int32_t Level();
    static void SetLevel(int32_t level);
    // Everything a won battle stores, in one transaction (a run stopped at any moment keeps all of it or
    // none): the stored level raised to level, the location (if any) complete, and the tutorial finished
    // when asked. Logging the completion stays with the victory panel.
    static void StoreVictory(int32_t level, const pinfolk::LocationInfo* location, bool tutorialFinished);
    static bool IsFirstLaunch();
    static void SetFirstLaunch(bool value);
    static bool IsFirstMissionPressed();
    static void SetFirstMissionPressed(bool value = true);
    static bool IsTutorialFinished();
    static void SetTutorialFinished(bool value);
    static int32_t GetPlayerColor();
    static void SetPlayerColor(int32_t color);
    static bool IsPlayerColorSet();
    static void SetPlayerColorSet(bool value = true);
    static bool IsTabShown(int tab);
    static void SetTabShown(int tab);
    static bool HasAddedFeatures();
    static void SetAddedFeatures(bool value);
    static bool GetEasyModePref();
    static void SetEasyModePref(bool easy);
    static bool IsEasyModeSet();
    static void SetEasyModeSet(bool value);
};

} // namespace pinfolk
