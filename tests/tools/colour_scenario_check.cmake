# cmake -DGAME=exe -DPREFS=exe -DSCRIPT=file -DDATA=dir -DEXPECT=regex -DSTORED=regex -P colour_scenario_check.cmake
# Plays an input script from the colour screen on a fresh data folder, checks the log against EXPECT and the
# stored colour and its set flag (as pinfolk-prefs prints them) against STORED; then starts the colour screen
# again and checks that it passes on to the battle at once.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
include(${CMAKE_CURRENT_LIST_DIR}/play_step.cmake)
play_step(SCRIPT ${SCRIPT} SCENE ColorSelect EXPECT "${EXPECT}")
execute_process(COMMAND ${PREFS} --data-dir ${DATA} --keys PLAYER_COLOR,PLAYER_COLOR_SET
                RESULT_VARIABLE code OUTPUT_VARIABLE stored ERROR_VARIABLE err)
if(NOT code STREQUAL "0" OR NOT "${stored}" MATCHES "${STORED}")
  message(FATAL_ERROR "stored values '${stored}' do not match '${STORED}' (${err})")
endif()
execute_process(COMMAND ${GAME} --headless --fixed-dt 0.0166667 --frames 30 --scene ColorSelect --data-dir ${DATA}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "0" OR NOT "${out}${err}" MATCHES "BackgroundIndex")
  message(FATAL_ERROR "a second visit did not pass on to the battle:\n${out}${err}")
endif()
if("${out}${err}" MATCHES "Army colour")
  message(FATAL_ERROR "a second visit showed the colour screen:\n${out}${err}")
endif()
