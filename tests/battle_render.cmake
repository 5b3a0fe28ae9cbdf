# The battle runner's window: a screenshot of a rendered battle, and the options that need --render.
add_test(NAME battle_render_screenshot
         COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:pinfolk-battle>
                 -DOUT=${CMAKE_CURRENT_BINARY_DIR}/battle_render_screenshot.png
                 -P ${CMAKE_CURRENT_LIST_DIR}/tools/battle_render_check.cmake)
set_tests_properties(battle_render_screenshot PROPERTIES TIMEOUT 120 SKIP_REGULAR_EXPRESSION "no display: skipped"
                                                          LABELS render)
set(_runner_check ${CMAKE_CURRENT_LIST_DIR}/tools/battle_runner_check.cmake)
foreach(case "screenshot_needs_render|--screenshot needs --render|--screenshot|x.png"
             "bad_size|--size wants WxH|--render|--size|1280by720")
  string(REPLACE "|" ";" _parts "${case}")
  list(POP_FRONT _parts _name _expect)
  string(REPLACE ";" "|" _args "--player|Knight:1|--enemy|Knight:1|${_parts}")
  add_test(NAME battle_render_${_name}
           COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:pinfolk-battle> "-DARGS=${_args}" -DEXIT=2
                   "-DEXPECT=${_expect}" -P ${_runner_check})
  set_tests_properties(battle_render_${_name} PROPERTIES TIMEOUT 60)
endforeach()
