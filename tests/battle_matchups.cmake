# Battles of big against small and mixed armies through the headless battle runner: each must end with a
# winner within a minute of game time, long before the five-minute limit (units that stop short of the
# distance they fight at would stand still until the draw).
set(_matchup_check ${CMAKE_CURRENT_LIST_DIR}/tools/battle_runner_check.cmake)
function(pinfolk_matchup_test name player enemy)
  add_test(NAME battle_matchup_${name}
           COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:pinfolk-battle> "-DARGS=--player|${player}|--enemy|${enemy}"
                   -DEXIT=0 "-DEXPECT=^winner=(player|enemy) time=[1-5]?[0-9]\\." -P ${_matchup_check})
  set_tests_properties(battle_matchup_${name} PROPERTIES TIMEOUT 120 LABELS battle_runner)
endfunction()

pinfolk_matchup_test(giants_knights_against_cavalry_goblins "Giant:10,Knight:30" "Cavalry:15,Goblin:30")
pinfolk_matchup_test(giant_zombies_skeletons_against_bots_knights "GiantZombie:10,Skeleton:30" "Bot:5,Knight:30")
pinfolk_matchup_test(wizards_knights_against_giant_zombies "Wizard:6,Knight:20" "GiantZombie:8,Zombie0:20")
pinfolk_matchup_test(bots_against_cavalry "Bot:10" "Cavalry:25")
pinfolk_matchup_test(skeletons_against_giant_zombies "Skeleton:15" "GiantZombie:3")
pinfolk_matchup_test(giant_zombies_against_giants "GiantZombie:3" "Giant:3")
