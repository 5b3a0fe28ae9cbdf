# A new player's battles through the headless game: placing until the gold runs out, a victory that raises the
# level, the next battle's larger start gold, a defeat that keeps the level and brings the battle back.
set(_dir ${CMAKE_CURRENT_LIST_DIR})
add_test(NAME scenario_battle_story
         COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:pinfolk> -DDATA=${CMAKE_BINARY_DIR}/scenario-data/battle_story
                 # Level 1: 244 gold, eight soldiers of 30; the victory stores level 2.
                 -DSCRIPT_1=${_dir}/scenarios/battle_story_victory.txt -DSPAWNS_1=8
                 "-DEXPECT_1=Start Level.*LOG EVENT: Level_By10 NEW 00"
                 # Level 2: 288 gold, nine soldiers; cleared, one soldier loses and the scene loads again.
                 -DSCRIPT_2=${_dir}/scenarios/battle_story_defeat.txt -DSPAWNS_2=10
                 "-DEXPECT_2=PlayerTroops = 0.*spawn unit 1.*Start Level: [A-Za-z]+ Difficulty Mode"
                 -DREJECT_2=Level_By10
                 # Still level 2.
                 -DSCRIPT_3=${_dir}/scenarios/battle_story_same_level.txt -DSPAWNS_3=9 "-DEXPECT_3=spawn unit 1"
                 -P ${_dir}/tools/battle_story_check.cmake)
set_tests_properties(scenario_battle_story PROPERTIES TIMEOUT 600 LABELS scenario)
