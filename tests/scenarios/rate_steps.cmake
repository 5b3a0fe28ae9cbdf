# The rating prompt on the map (steps_check): not at the first launch nor within the first hour;
# at the third launch, two hours after the first, it asks; "No, thanks" is kept at the next launch.
string(TIMESTAMP _now "%s" UTC)
math(EXPR _two_hours_ago "${_now} - 7200")
play_step(SCRIPT rate_first_start.txt REJECT "ALERT" STORED "RATE_PROMPT_LAUNCHES=1;RATE_PROMPT_DONE missing")
play_step(SCRIPT services_wait_and_quit.txt REJECT "ALERT" STORED "RATE_PROMPT_LAUNCHES=2")
play_step(SCRIPT rate_never.txt SET_TEXT "RATE_PROMPT_FIRST_LAUNCH=${_two_hours_ago}"
  EXPECT "ALERT Enjoying Pinfolk\\? \\|If you like the game.*RATE PROMPT answer No, thanks"
  STORED "RATE_PROMPT_LAUNCHES=3;RATE_PROMPT_DONE=1")
play_step(SCRIPT services_wait_and_quit.txt REJECT "ALERT" STORED "RATE_PROMPT_LAUNCHES=4;RATE_PROMPT_DONE=1")
