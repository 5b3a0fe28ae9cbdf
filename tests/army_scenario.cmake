# Scripted play of the battle scene's placement: the names in docs/input-script.md tapped as a player would.
set(_game_check ${CMAKE_CURRENT_LIST_DIR}/tools/game_scenario_check.cmake)
function(pinfolk_game_scenario name script exit expect)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:pinfolk>
           -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scenarios/${script} -DDATA=${CMAKE_BINARY_DIR}/scenario-data/${name}
           -DEXIT=${exit} "-DEXPECT=${expect}" -P ${_game_check})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS scenario)
endfunction()

pinfolk_game_scenario(scenario_army_placement army_placement.txt 0
  "spawn unit 1.*spawn unit 1.*spawn unit 1.*index = 2.*spawn unit 2.*PlayerTroops = 0.*index = 1.*spawn unit 1")
pinfolk_game_scenario(scenario_army_used_cell army_used_cell.txt 3 "no active object named 'FormationButton 0 0'")
