# The scripted two-player battle between two network namespaces over a lossy, a slow and a pulled link.
# Needs root, ip, nft and the hub with its wire filter (scripts/setup); skipped with the reason otherwise.
foreach(mode loss delay pull)
  add_test(NAME scenario_two_player_net_${mode}
           COMMAND ${CMAKE_COMMAND} -DMODE=${mode} -DGAME=$<TARGET_FILE:pinfolk>
                   -DDATA=${CMAKE_BINARY_DIR}/two-player-net-${mode} -DSCRIPTS=${CMAKE_CURRENT_LIST_DIR}/scenarios
                   -DNETNS=${CMAKE_CURRENT_LIST_DIR}/tools/two_player_netns.sh
                   -P ${CMAKE_CURRENT_LIST_DIR}/tools/two_player_netns_check.cmake)
  set_tests_properties(scenario_two_player_net_${mode} PROPERTIES TIMEOUT 600 LABELS scenario
                       SKIP_REGULAR_EXPRESSION "two-player network test skipped")
endforeach()
