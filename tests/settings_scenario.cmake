# The stored settings over three starts of the headless battle: written once to a fresh store, kept, and a
# bad stored value replaced by its default with a warning naming it.
add_test(NAME scenario_settings_stored
         COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:pinfolk> -DPREFS=$<TARGET_FILE:pinfolk-prefs>
                 -DDATA=${CMAKE_BINARY_DIR}/scenario-data/scenario_settings_stored
                 -P ${CMAKE_CURRENT_LIST_DIR}/tools/settings_scenario_check.cmake)
set_tests_properties(scenario_settings_stored PROPERTIES TIMEOUT 120 LABELS scenario)
