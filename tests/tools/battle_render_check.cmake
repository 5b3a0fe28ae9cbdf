# cmake -DRUNNER=exe -DOUT=file.png -P battle_render_check.cmake
# Draws a short battle in a window and wants a PNG of the asked size; without a display it is skipped.
if("$ENV{DISPLAY}" STREQUAL "")
  message("no display: skipped")
  return()
endif()
file(REMOVE "${OUT}")
execute_process(COMMAND ${RUNNER} --player Knight:3 --enemy Goblin:3 --render --size 320x180 --screenshot ${OUT}
                        --shot-time 0.5 --time-limit 1 --quiet
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code STREQUAL "0")
  message(FATAL_ERROR "exit code ${code}\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT out MATCHES "^winner=none time=1\\.0")
  message(FATAL_ERROR "unexpected result line: ${out}")
endif()
if(NOT EXISTS "${OUT}")
  message(FATAL_ERROR "no screenshot at ${OUT}")
endif()
file(READ "${OUT}" header LIMIT 24 HEX)
# The signature, then IHDR's width 320 and height 180.
if(NOT header MATCHES "^89504e470d0a1a0a0000000d4948445200000140000000b4")
  message(FATAL_ERROR "not a 320x180 PNG: ${header}")
endif()
file(REMOVE "${OUT}")
