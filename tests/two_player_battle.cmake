# Two headless games on 127.0.0.1 play a scripted two-player battle to its end, checked by
# tests/tools/two_player_battle_check.cmake.
add_test(NAME scenario_two_player_battle
         COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:pinfolk> -DDATA=${CMAKE_BINARY_DIR}/two-player-data
                 -DSCRIPTS=${CMAKE_CURRENT_LIST_DIR}/scenarios -P ${CMAKE_CURRENT_LIST_DIR}/tools/two_player_battle_check.cmake)
set_tests_properties(scenario_two_player_battle PROPERTIES TIMEOUT 300 LABELS scenario)
# The same pair of processes plays two matches: from the result back to the connection panel and again.
add_test(NAME scenario_two_player_rematch
         COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:pinfolk> -DDATA=${CMAKE_BINARY_DIR}/two-player-rematch
                 -DSCRIPTS=${CMAKE_CURRENT_LIST_DIR}/scenarios -DMATCHES=2
                 -P ${CMAKE_CURRENT_LIST_DIR}/tools/two_player_battle_check.cmake)
set_tests_properties(scenario_two_player_rematch PROPERTIES TIMEOUT 400 LABELS scenario)
