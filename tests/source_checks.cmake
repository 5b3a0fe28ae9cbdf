# Checks of the source tree itself: the layer check against trees made for it, and the real tree.
add_test(NAME check_layers_finds_upward_includes
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tools/check_layers_test.sh ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-layers)
add_test(NAME check_layers_source_tree COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-layers
         ${CMAKE_CURRENT_SOURCE_DIR})
