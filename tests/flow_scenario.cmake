# Scripted play of the battle flow: play, the notification, pause, restart and a whole battle, in the headless game.
include(${CMAKE_CURRENT_LIST_DIR}/tools/game_scenario.cmake)

pinfolk_game_scenario(scenario_flow_play_without_units flow_play_without_units.txt 0
  "SHOW NOTIFICATION Pinfolk \\|.*spawn unit 1.*spawn unit 1" SCENE Game TIMEOUT 300)
pinfolk_game_scenario(scenario_flow_pause_restart flow_pause_restart.txt 0
  "Start Level: [A-Za-z]+ Difficulty Mode.*spawn unit 1.*Start Level: [A-Za-z]+ Difficulty Mode.*spawn unit 1" SCENE Game TIMEOUT 300)
pinfolk_game_scenario(scenario_flow_battle_won flow_battle_won.txt 0
  "LOG EVENT: Level_By10 NEW 00.*LOG EVENT: Completed 0_1" SCENE Game TIMEOUT 300)
pinfolk_game_scenario(scenario_flow_sniper_mode flow_sniper_mode.txt 0
  "OnButtonPremiumMode SniperMode.*Left SniperMode: 2 shots" SCENE Game TIMEOUT 300)
pinfolk_game_scenario(scenario_flow_rocket_mode flow_rocket_mode.txt 0
  "OnButtonPremiumMode RPGMode.*Rocket reload.*Left RocketMode: 4 shots" SCENE Game TIMEOUT 300)
pinfolk_game_scenario(scenario_flow_healing_mode flow_healing_mode.txt 0
  "OnButtonPremiumMode HealingMode.*Healing buff healed [0-9]+ units" SCENE Game TIMEOUT 300)
