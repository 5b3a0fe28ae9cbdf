/*
 * Holds the object names as compile-time constants, so that whoever creates an object and whoever
 * looks it up can share one spelling. Found gathers the names to look up directly, while
 * MissionText stays outside it because that object is reached as a child of Mission.
 */
#pragma once
#include <array>
#include <string_view>

namespace pinfolk {

// The battle screen's objects that the scene (content/) builds and the battle scene manager finds by name.
struct BattleScreenNames {
    BattleScreenNames() = delete;

    static constexpr std::string_view StartPanel = "Start panel";
    static constexpr std::string_view GameOverPanel = "Game over panel";
    static constexpr std::string_view VictoryPanel = "Victory panel";
    static constexpr std::string_view GamePanel = "Game panel";
    static constexpr std::string_view CharacterPanel = "Character panel";
    static constexpr std::string_view ShowHideUnits = "Show/hide units";
    static constexpr std::string_view ShowHideMinimap = "Show/hide minimap";
    static constexpr std::string_view UnitCountLabel = "Amount of units label";
    static constexpr std::string_view PlayerCastleText = "Player castle strength text";
    static constexpr std::string_view EnemyCastleText = "Enemy castle strength text";
    static constexpr std::string_view PlayerCastleBar = "Player castle strength bar";
    static constexpr std::string_view EnemyCastleBar = "Enemy castle strength bar";
    static constexpr std::string_view Mission = "Mission";
    // A child of Mission.
    static constexpr std::string_view MissionText = "Mission text";

    // The size is written by hand and must change together with the list. With too few names the
    // remaining entries would silently be empty views; with too many the array does not compile.
    static constexpr std::array<std::string_view, 13> Found = {
        StartPanel,      GameOverPanel,   VictoryPanel,   GamePanel,        CharacterPanel,
        ShowHideUnits,   ShowHideMinimap, UnitCountLabel, PlayerCastleText, EnemyCastleText,
        PlayerCastleBar, EnemyCastleBar,  Mission};
};

} // namespace pinfolk
