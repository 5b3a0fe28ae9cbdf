# Above level 90 the same three battles set up, cache and show no advert (steps_check).
play_step(SCRIPT adverts_three_battles_no_advert.txt SCENE Game SET_INT "LEVEL=91"
  EXPECT "Start Level.*Start Level.*Start Level.*Start Level" REJECT "ADS|Advert shown")
