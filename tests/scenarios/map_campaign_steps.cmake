# The campaign from a fresh game to the Levant opened, one start of the game after another (steps_check).
play_step(SCRIPT map_step1_look.txt EXIT 0
  EXPECT "First Launch!.*Loaded Map Screen.*starsCollected = 0.*starsCollected = 0.*Location 0_0 Button Init _zoneIndex = 0, _locationIndex = 0 isLocked = False"
  STORED "FIRST_LAUNCH=0;LEVEL missing;ADDED_FEATURES missing;0_0COMPLETE missing")
play_step(SCRIPT map_step2_leave_battle.txt EXIT 0
  EXPECT "MapScreenController OnButtonStartMission.*GameModel.LocationInfo.BackgroundIndex = 0.*Tutorial: Swipe!"
  STORED "FIRST_LAUNCH=0;LEVEL=0;ADDED_FEATURES=1;EASY_MODE_SET=1;0_0COMPLETE missing;TUTORIAL_FINISHED missing")
play_step(SCRIPT map_step3_first_win.txt EXIT 0
  EXPECT "Loaded Map Screen\nstarsCollected = 0\n.*OnButtonStartMission.*Tutorial: Swipe!.*Tutorial: Swipe!.*Tutorial: Train 2 Gold Miners.*Tutorial: Train 3 Soldiers.*LOG EVENT: Completed 0_0.*Loaded Map Screen.*starsCollected = 1.*_locationIndex = 1 isLocked = False.*_locationIndex = 2 isLocked = False.*_locationIndex = 3 isLocked = True"
  STORED "LEVEL=1;0_0COMPLETE=1;LOG_COMPLETE0_0=1;TUTORIAL_FINISHED=1;0_1COMPLETE missing;ZONE_UNLOCKED_NOTIFICATION_SHOWED1 missing")
play_step(SCRIPT map_step4_four_wins.txt EXIT 0
  EXPECT "Completed 0_1.*Completed 0_2.*Completed 0_3.*Completed 0_4.*Loaded Map Screen.*Location 1_0 Button Init _zoneIndex = 1, _locationIndex = 0 isLocked = False"
  STORED "LEVEL=1;0_1COMPLETE=1;0_2COMPLETE=1;0_3COMPLETE=1;0_4COMPLETE=1;0_5COMPLETE missing;ZONE_UNLOCKED_NOTIFICATION_SHOWED1=1;ZONE_UNLOCKED_NOTIFICATION_SHOWED2 missing")
play_step(SCRIPT map_step5_again.txt EXIT 3
  EXPECT "Location 1_0 Button Init _zoneIndex = 1, _locationIndex = 0 isLocked = False.*no active object named 'Notification OK button'"
  STORED "LEVEL=1;ZONE_UNLOCKED_NOTIFICATION_SHOWED1=1;0_4COMPLETE=1")
