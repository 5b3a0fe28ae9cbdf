# Above level 90 the same three battles set up, cache and show no advert (services_steps_check).
service_step(SCRIPT adverts_three_battles_no_advert.txt SCENE Game SET_INT "LEVEL=91"
  EXPECT "Start Level.*Start Level.*Start Level.*Start Level" REJECT "ADS|Advert shown")
