# The more-apps button (steps_check): hidden in the first three starts of the battle scene of a run,
# shown from the fourth at level 4, where a tap opens the promoted app's store page; at level 3 never shown.
play_step(SCRIPT more_apps_restarts.txt SCENE Game SET_INT "LEVEL=4"
  EXPECT "Start Level.*Start Level.*Start Level.*Start Level[^\n]*\n.*MoreAppsButton shows app [0-2].*LOG EVENT: OPEN URL https://store.pinfolk.example/[a-z-]+\n.*Browser: would open https://store.pinfolk.example/"
  REJECT "MoreAppsButton shows app.*Start Level"
  RECORD "browser\topen https://store.pinfolk.example/[a-z-]+\n$")
play_step(SCRIPT more_apps_restarts_no_tap.txt SCENE Game SET_INT "LEVEL=3"
  EXPECT "Start Level.*Start Level.*Start Level.*Start Level" REJECT "MoreAppsButton shows")
