# cmake -DGAME=exe -DPREFS=exe -DSTEPS=file -DDATA=dir -P map_steps_check.cmake
# Plays the steps that STEPS lists, one run of the headless game each, on one data folder: one player who
# starts the game again and again. After each run: its exit code, its log, and the stored values.
get_filename_component(_scenarios ${STEPS} DIRECTORY)
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})

# map_step(SCRIPT EXIT EXPECT STORED): STORED is a list of "KEY=value" or "KEY missing", in the order checked.
function(map_step script exit expect stored)
  execute_process(COMMAND ${GAME} --headless --fixed-dt 0.0166667 --data-dir ${DATA}
                  --input-script ${_scenarios}/${script}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "${exit}")
    message(FATAL_ERROR "${script}: exit code ${code}, wanted ${exit}\nstdout: ${out}\nstderr: ${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${expect}")
    message(FATAL_ERROR "${script}: log does not match '${expect}':\n${out}${err}")
  endif()
  set(keys)
  foreach(entry IN LISTS stored)
    string(REGEX REPLACE "[= ].*" "" key "${entry}")
    list(APPEND keys ${key})
  endforeach()
  list(JOIN keys "," key_list)
  execute_process(COMMAND ${PREFS} --data-dir ${DATA} --keys ${key_list}
                  RESULT_VARIABLE code OUTPUT_VARIABLE values ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${script}: the stored values cannot be read (exit ${code}): ${err}")
  endif()
  string(STRIP "${values}" values)
  string(REPLACE "\n" ";" values "${values}")
  if(NOT "${values}" STREQUAL "${stored}")
    string(REPLACE ";" "\n  " got "${values}")
    string(REPLACE ";" "\n  " wanted "${stored}")
    message(FATAL_ERROR "${script}: stored values\n  ${got}\nwanted\n  ${wanted}")
  endif()
  message(STATUS "${script}: ok")
endfunction()

include(${STEPS})
