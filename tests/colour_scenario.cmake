# The army colour chosen on the colour screen, stored, and worn by the next battle's units.
set(_colour_check ${CMAKE_CURRENT_LIST_DIR}/tools/colour_scenario_check.cmake)
function(pinfolk_colour_scenario name script expect stored)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:pinfolk> -DPREFS=$<TARGET_FILE:pinfolk-prefs>
           -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scenarios/${script} -DDATA=${CMAKE_BINARY_DIR}/scenario-data/${name}
           "-DEXPECT=${expect}" "-DSTORED=${stored}" -P ${_colour_check})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS scenario)
endfunction()

pinfolk_colour_scenario(scenario_colour_choice colour_choice.txt
  "Army colour 3 chosen.*UnarmedKnight wears colour 3.*EnemyGoblin0 wears colour 0" "PLAYER_COLOR=3\nPLAYER_COLOR_SET=1")
pinfolk_colour_scenario(scenario_colour_choice_zero colour_choice_zero.txt
  "Army colour 0 chosen.*UnarmedKnight wears colour 0.*EnemyGoblin0 wears colour 1" "PLAYER_COLOR=0\nPLAYER_COLOR_SET=1")
