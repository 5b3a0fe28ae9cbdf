# Mirror matches through the headless battle runner: ten against ten of one type over twenty seeds, each
# side wins at least a quarter of them, whichever side acts first in the frame.
set(_mirror_check ${CMAKE_CURRENT_LIST_DIR}/tools/battle_mirror_check.cmake)
foreach(type Knight Goblin ShieldKnight Archer Rifleman)
  add_test(NAME battle_mirror_${type}
           COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:pinfolk-battle> -DTYPE=${type} -DCOUNT=10 -DSEEDS=20
                   -P ${_mirror_check})
  set_tests_properties(battle_mirror_${type} PROPERTIES TIMEOUT 300 LABELS battle_runner)
endforeach()
# The last two units trade their last blows in one frame: both fall, and the battle has no winner.
add_test(NAME battle_mirror_last_pair_falls_together
         COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:pinfolk-battle> "-DARGS=--player|Knight:1|--enemy|Knight:1"
                 -DEXIT=0 "-DEXPECT=^winner=none .* player_left=0 enemy_left=0 player_dead=1 enemy_dead=1 "
                 -P ${CMAKE_CURRENT_LIST_DIR}/tools/battle_runner_check.cmake)
set_tests_properties(battle_mirror_last_pair_falls_together PROPERTIES TIMEOUT 120 LABELS battle_runner)
