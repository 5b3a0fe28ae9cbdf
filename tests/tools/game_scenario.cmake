# pinfolk_game_scenario(NAME SCRIPT EXIT EXPECT [SCENE name] [TIMEOUT seconds]): a test that plays
# tests/scenarios/SCRIPT in the headless game on a fresh data folder (game_scenario_check.cmake), from SCENE
# or else the game's first scene, and wants the exit code EXIT and a log matching EXPECT within TIMEOUT
# seconds (120 unless given).
include_guard(GLOBAL)
get_filename_component(_pinfolk_tests_dir ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

function(pinfolk_game_scenario name script exit expect)
  cmake_parse_arguments(PARSE_ARGV 4 S "" "SCENE;TIMEOUT" "")
  if(NOT S_TIMEOUT)
    set(S_TIMEOUT 120)
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:pinfolk> "-DSCENE=${S_SCENE}"
           -DSCRIPT=${_pinfolk_tests_dir}/scenarios/${script} -DDATA=${CMAKE_BINARY_DIR}/scenario-data/${name}
           -DEXIT=${exit} "-DEXPECT=${expect}" -P ${_pinfolk_tests_dir}/tools/game_scenario_check.cmake)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${S_TIMEOUT} LABELS scenario)
endfunction()
