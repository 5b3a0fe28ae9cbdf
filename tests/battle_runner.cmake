# Runs of the headless battle runner, checked by tests/tools/battle_runner_check.cmake.
set(_runner_check ${CMAKE_CURRENT_LIST_DIR}/tools/battle_runner_check.cmake)
function(pinfolk_runner_test name)
  cmake_parse_arguments(T "" "EXIT;EXPECT;TWICE" "ARGS;THREADS" ${ARGN})
  string(REPLACE ";" "|" _args "${T_ARGS}")
  string(REPLACE ";" "|" _threads "${T_THREADS}")
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:pinfolk-battle> "-DARGS=${_args}"
           -DEXIT=${T_EXIT} "-DEXPECT=${T_EXPECT}" -DTWICE=${T_TWICE} "-DTHREADS=${_threads}"
           -P ${_runner_check})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 LABELS battle_runner)
endfunction()

pinfolk_runner_test(battle_runner_stronger_army_wins EXIT 0
  EXPECT "^winner=player time=[0-9.]+ player_left=5 enemy_left=0 player_dead=0 enemy_dead=5 frames=[0-9]+ wall_seconds=[0-9.]+ arrows=0 energy_balls=0 rockets=0 player_survivors=Giant:5 enemy_survivors=none$"
  ARGS --player Giant:5 --enemy Goblin:5)
pinfolk_runner_test(battle_runner_symmetric_battle_ends EXIT 0
  EXPECT "^winner=(player|enemy) " ARGS --player Knight:8 --enemy Knight:8 --time-limit 120)
pinfolk_runner_test(battle_runner_same_seed_same_battle EXIT 0 TWICE 1
  EXPECT "^winner=" ARGS --player Knight:10,Archer:5,Wizard:1 --enemy Goblin:12,Giant:2 --seed 42)
pinfolk_runner_test(battle_runner_json EXIT 0
  EXPECT "^\\{\"winner\":\"player\",.*\"p99_frame_ms\":[0-9.]+,\"us_per_unit_frame\":[0-9.]+,\"peak_rss_mb\":[0-9.]+,\"position_hash\":\"[0-9a-f]+\",\"survivors\":\\{\"player\":\\{\"Giant\":[0-9]+\\},\"enemy\":\\{\\}\\}\\}$"
  ARGS --player Giant:3 --enemy Goblin:3 --json --stats)
pinfolk_runner_test(battle_runner_archers_shoot_arrows EXIT 0
  EXPECT "^\\{\"winner\":\"(player|enemy)\",.*\"arrows\":[1-9][0-9]*,\"energy_balls\":0,\"rockets\":0,"
  ARGS --player Archer:10 --enemy Knight:10 --json --time-limit 60)
pinfolk_runner_test(battle_runner_wizards_shoot_energy_balls EXIT 0
  EXPECT "^\\{\"winner\":\"(player|enemy)\",.*\"arrows\":[1-9][0-9]*,\"energy_balls\":[1-9][0-9]*,"
  ARGS --player Wizard:4,Rifleman:4 --enemy Knight:10 --json --time-limit 60)
pinfolk_runner_test(battle_runner_time_limit_is_a_draw EXIT 0
  EXPECT "^winner=none time=2\\.0[0-9]* player_left=20 enemy_left=20 player_dead=0 enemy_dead=0 "
  ARGS --player Knight:20 --enemy Knight:20 --time-limit 2)
pinfolk_runner_test(battle_runner_unknown_type EXIT 2 EXPECT "unknown unit type 'Gaint'"
  ARGS --player Gaint:5 --enemy Goblin:5)
pinfolk_runner_test(battle_runner_bad_count EXIT 2 EXPECT "--enemy: bad count 'five' for Goblin"
  ARGS --player Giant:5 --enemy Goblin:five)
pinfolk_runner_test(battle_runner_unknown_option EXIT 2 EXPECT "unknown option '--speed'"
  ARGS --player Giant:5 --enemy Goblin:5 --speed 3)
pinfolk_runner_test(battle_runner_bad_step EXIT 2 EXPECT "option '--step' needs a number above 0, not '-1'"
  ARGS --player Giant:5 --enemy Goblin:5 --step -1)
pinfolk_runner_test(battle_runner_missing_army EXIT 2 EXPECT "--enemy is required" ARGS --player Giant:5)
# Thread counts change only the speed: the same winner, survivors, time and final positions.
pinfolk_runner_test(battle_runner_threads_same_battle EXIT 0 THREADS 1 2 8
  EXPECT "^\\{\"winner\":\"(player|enemy|none)\",.*\"position_hash\":\"[0-9a-f]+\","
  ARGS --player Knight:60,Archer:30,Wizard:4,Rifleman:10 --enemy Goblin:80,Giant:6,Archer:20 --seed 9 --json
       --time-limit 60)
pinfolk_runner_test(battle_runner_bad_threads EXIT 2 EXPECT "option '--threads' needs a count from 1 to 256, not '0'"
  ARGS --player Giant:5 --enemy Goblin:5 --threads 0)
# The pinned result of one seeded battle: a change of any unit's final position shows here. A commit that
# changes the battle on purpose updates the hash and says why.
pinfolk_runner_test(battle_runner_pinned_position_hash EXIT 0
  EXPECT "^\\{\"winner\":\"player\",\"time\":19\\.100,\"player_left\":9,\"enemy_left\":0,.*\"position_hash\":\"c364d7d515158e79\","
  ARGS --player Knight:12,Archer:6,Wizard:1 --enemy Goblin:14,Giant:2 --seed 42 --json --quiet)
