# cmake -DRUNNER=exe -DTYPE=Knight -DCOUNT=10 -DSEEDS=20 -P battle_mirror_check.cmake
# Battles of COUNT against COUNT units of TYPE over seeds 1 to SEEDS: each side must win at least a quarter.
set(player 0)
set(enemy 0)
set(none 0)
foreach(seed RANGE 1 ${SEEDS})
  execute_process(COMMAND ${RUNNER} --quiet --player ${TYPE}:${COUNT} --enemy ${TYPE}:${COUNT} --seed ${seed}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT code STREQUAL "0" OR NOT out MATCHES "^winner=(player|enemy|none) ")
    message(FATAL_ERROR "seed ${seed}: exit code ${code}\nstdout: ${out}\nstderr: ${err}")
  endif()
  math(EXPR ${CMAKE_MATCH_1} "${${CMAKE_MATCH_1}} + 1")
endforeach()
message("${TYPE}:${COUNT} against ${TYPE}:${COUNT}, seeds 1 to ${SEEDS}: player ${player}, enemy ${enemy}, none ${none}")
math(EXPR least "${SEEDS} / 4")
if(player LESS least OR enemy LESS least)
  message(FATAL_ERROR "a mirror match favours one side: each must win at least ${least}")
endif()
