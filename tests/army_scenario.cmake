# Scripted play of the battle scene's placement: the names in docs/input-script.md tapped as a player would.
include(${CMAKE_CURRENT_LIST_DIR}/tools/game_scenario.cmake)

pinfolk_game_scenario(scenario_army_placement army_placement.txt 0
  "spawn unit 1.*spawn unit 1.*spawn unit 1.*index = 2.*spawn unit 2.*PlayerTroops = 0.*index = 1.*spawn unit 1" SCENE Game)
pinfolk_game_scenario(scenario_army_used_cell army_used_cell.txt 3 "no active object named 'FormationButton 0 0'" SCENE Game)
