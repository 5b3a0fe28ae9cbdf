# Scripted play of the campaign map in the headless game, which opens on the map.
file(READ ${CMAKE_CURRENT_LIST_DIR}/../content/GameContent.cpp _content)
string(FIND "${_content}" "RegisterMapScene" _map_registered)
# The game opens on the map only once its content registers it.
if(NOT _map_registered EQUAL -1)
  include(${CMAKE_CURRENT_LIST_DIR}/tools/game_scenario.cmake)

  pinfolk_game_scenario(scenario_map_first_mission map_first_mission.txt 0
    "First Launch!.*Loaded Map Screen.*MapScreenController OnButtonStartMission.*Completed 0_0.*Loaded Map Screen.*starsCollected = 1" TIMEOUT 300)
  # The campaign over several starts of the game, with the stored values after each.
  add_test(NAME scenario_map_campaign_steps COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:pinfolk>
           -DPREFS=$<TARGET_FILE:pinfolk-prefs> -DSTEPS=${CMAKE_CURRENT_LIST_DIR}/scenarios/map_campaign_steps.cmake
           -DDATA=${CMAKE_BINARY_DIR}/scenario-data/scenario_map_campaign_steps
           -P ${CMAKE_CURRENT_LIST_DIR}/tools/steps_check.cmake)
  set_tests_properties(scenario_map_campaign_steps PROPERTIES TIMEOUT 600 LABELS scenario)
  pinfolk_game_scenario(scenario_map_locked_location map_locked_location.txt 3
    "starsCollected = 0.*starsCollected = 0.*starsCollected = 0.*starsCollected = 0.*Location 0_1 Button Init _zoneIndex = 0, _locationIndex = 1 isLocked = True.*no active object named 'Location 0_1'" TIMEOUT 300)
endif()
