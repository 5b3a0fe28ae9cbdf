# cmake -DGAME=exe -DSCRIPT=file -DDATA=dir -DEXIT=code -DEXPECT=regex [-DSCENE=name] -P game_scenario_check.cmake
# Plays an input script in the headless game from a fresh data folder, from SCENE (else the game's first
# scene), and checks the exit code and that the log (stdout and stderr together) matches EXPECT.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
include(${CMAKE_CURRENT_LIST_DIR}/play_step.cmake)
play_step(SCRIPT ${SCRIPT} SCENE "${SCENE}" EXIT ${EXIT} EXPECT "${EXPECT}")
