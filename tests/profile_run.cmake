# The game's per-phase frame table: a headless battle scene run with --profile prints it at exit.
add_test(NAME game_profile_table
         COMMAND $<TARGET_FILE:pinfolk> --headless --scene Game --frames 120 --fixed-dt 0.0166667 --profile
                 --data-dir ${CMAKE_BINARY_DIR}/scenario-data/game_profile_table)
set_tests_properties(game_profile_table PROPERTIES TIMEOUT 120 LABELS scenario
  PASS_REGULAR_EXPRESSION "phase +total ms +ms/frame +share\ninput .*\nscripts .*\nnavigation .*\nphysics .*\nanimation .*\nrender .*\nwidgets .*\nall +[0-9.]+ +[0-9.]+ +\\(120 frames\\)")
