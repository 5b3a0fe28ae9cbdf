# cmake -DGAME=exe -DDATA=dir -DSCRIPT_1=file -DEXPECT_1=regex -DSPAWNS_1=n [-DREJECT_1=regex] [... _2, _3 ...]
#       -P battle_story_check.cmake
# Plays the scripts one after another in the headless battle scene on one data folder (fresh before the first),
# as one player coming back to the game. For each: exit code 0, the log (stdout and stderr together) matches
# EXPECT_N, holds exactly SPAWNS_N placed units, and does not match REJECT_N when given.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
include(${CMAKE_CURRENT_LIST_DIR}/play_step.cmake)
set(n 1)
while(DEFINED SCRIPT_${n})
  play_step(SCRIPT ${SCRIPT_${n}} SCENE Game EXPECT "${EXPECT_${n}}" REJECT "${REJECT_${n}}" LOG log)
  string(REGEX MATCHALL "CharacterManager spawn unit" spawns "${log}")
  list(LENGTH spawns count)
  if(NOT count EQUAL SPAWNS_${n})
    message(FATAL_ERROR "run ${n} (${SCRIPT_${n}}): ${count} units placed, wanted ${SPAWNS_${n}}\n${log}")
  endif()
  math(EXPR n "${n} + 1")
endwhile()
