# cmake -DGAME=exe -DDATA=dir -DSCRIPT_1=file -DEXPECT_1=regex -DSPAWNS_1=n [-DREJECT_1=regex] [... _2, _3 ...]
#       -P battle_story_check.cmake
# Plays the scripts one after another in the headless battle scene on one data folder (fresh before the first),
# as one player coming back to the game. For each: exit code 0, the log (stdout and stderr together) matches
# EXPECT_N, holds exactly SPAWNS_N placed units, and does not match REJECT_N when given.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
set(n 1)
while(DEFINED SCRIPT_${n})
  execute_process(COMMAND ${GAME} --headless --fixed-dt 0.0166667 --scene Game --data-dir ${DATA}
                          --input-script ${SCRIPT_${n}}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(log "${out}${err}")
  if(NOT code STREQUAL "0")
    message(FATAL_ERROR "run ${n} (${SCRIPT_${n}}): exit code ${code}\n${log}")
  endif()
  if(NOT log MATCHES "${EXPECT_${n}}")
    message(FATAL_ERROR "run ${n} (${SCRIPT_${n}}): log does not match '${EXPECT_${n}}':\n${log}")
  endif()
  if(DEFINED REJECT_${n} AND log MATCHES "${REJECT_${n}}")
    message(FATAL_ERROR "run ${n} (${SCRIPT_${n}}): log matches '${REJECT_${n}}':\n${log}")
  endif()
  string(REGEX MATCHALL "CharacterManager spawn unit" spawns "${log}")
  list(LENGTH spawns count)
  if(NOT count EQUAL SPAWNS_${n})
    message(FATAL_ERROR "run ${n} (${SCRIPT_${n}}): ${count} units placed, wanted ${SPAWNS_${n}}\n${log}")
  endif()
  math(EXPR n "${n} + 1")
endwhile()
