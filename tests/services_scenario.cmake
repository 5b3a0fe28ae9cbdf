# Scripted runs of the privacy screens, the adverts, the more-apps button and the rating prompt, each over
# one or more starts of the headless game on one data folder.
set(_steps_check ${CMAKE_CURRENT_LIST_DIR}/tools/steps_check.cmake)
foreach(name consent consent_quit adverts adverts_limit more_apps rate)
  add_test(NAME scenario_services_${name}
           COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:pinfolk> -DPREFS=$<TARGET_FILE:pinfolk-prefs>
                   -DSTEPS=${CMAKE_CURRENT_LIST_DIR}/scenarios/${name}_steps.cmake
                   -DDATA=${CMAKE_BINARY_DIR}/scenario-data/services_${name} -DAD_ACCOUNTS=ON
                   -P ${_steps_check})
  set_tests_properties(scenario_services_${name} PROPERTIES TIMEOUT 300 LABELS scenario)
endforeach()
