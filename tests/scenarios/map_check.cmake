# cmake -DGAME=exe -DSCRIPT=file -DDATA=dir -DEXIT=code -DEXPECT=regex -P map_check.cmake
# Plays an input script in the headless game from its first scene and a fresh data folder; checks the exit
# code and that the log (stdout and stderr together) matches EXPECT.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${GAME} --headless --fixed-dt 0.0166667 --data-dir ${DATA} --input-script ${SCRIPT}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "${EXIT}")
  message(FATAL_ERROR "exit code ${code}, wanted ${EXIT}\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
  message(FATAL_ERROR "log does not match '${EXPECT}':\n${out}${err}")
endif()
