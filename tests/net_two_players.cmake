# Two headless games on 127.0.0.1, one hosting and one joining, with a third refused; and a join that finds
# no host. Checked by tests/tools/net_two_players_check.cmake.
set(_net_check ${CMAKE_CURRENT_LIST_DIR}/tools/net_two_players_check.cmake)
foreach(_mode play no_host)
  add_test(NAME net_two_players_${_mode}
           COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:pinfolk> -DDATA=${CMAKE_BINARY_DIR}/net-data/${_mode}
                   -DMODE=${_mode} -P ${_net_check})
  set_tests_properties(net_two_players_${_mode} PROPERTIES TIMEOUT 60 LABELS scenario)
endforeach()
