# Scripted play of the battle flow: play, the notification, pause, restart and a whole battle, in the headless game.
set(_flow_check ${CMAKE_CURRENT_LIST_DIR}/tools/game_scenario_check.cmake)
function(pinfolk_flow_scenario name script exit expect)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:pinfolk>
           -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/scenarios/${script} -DDATA=${CMAKE_BINARY_DIR}/scenario-data/${name}
           -DEXIT=${exit} "-DEXPECT=${expect}" -P ${_flow_check})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS scenario)
endfunction()

pinfolk_flow_scenario(scenario_flow_play_without_units flow_play_without_units.txt 0
  "SHOW NOTIFICATION Pinfolk \\|.*spawn unit 1.*spawn unit 1")
pinfolk_flow_scenario(scenario_flow_pause_restart flow_pause_restart.txt 0
  "Start Level: [A-Za-z]+ Difficulty Mode.*spawn unit 1.*Start Level: [A-Za-z]+ Difficulty Mode.*spawn unit 1")
pinfolk_flow_scenario(scenario_flow_battle_won flow_battle_won.txt 0
  "LOG EVENT: Level_By10 NEW 00.*LOG EVENT: Completed 0_1")
pinfolk_flow_scenario(scenario_flow_sniper_mode flow_sniper_mode.txt 0
  "OnButtonPremiumMode SniperMode.*Left SniperMode: 2 shots")
pinfolk_flow_scenario(scenario_flow_rocket_mode flow_rocket_mode.txt 0
  "OnButtonPremiumMode RPGMode.*Rocket reload.*Left RocketMode: 4 shots")
pinfolk_flow_scenario(scenario_flow_healing_mode flow_healing_mode.txt 0
  "OnButtonPremiumMode HealingMode.*Healing buff healed [0-9]+ units")
