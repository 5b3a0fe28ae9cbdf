# Opting out and quitting keeps the choice for the next start (steps_check).
play_step(SCRIPT consent_opt_out_quit.txt
  EXPECT "LOG EVENT: OnButtonOptOutQuit"
  STORED "AGREED_START_POLICY=1;OPT_OUT_TOGGLE=1"
  EVENTS "OnClickAcceptStartPolicy\nActivatePolicyGUI\n"
  RECORD "AdNetworkB\tuser consent = false\n$")
play_step(SCRIPT services_wait_and_quit.txt
  REJECT "start notice is shown"
  EVENTS "OnClickAcceptStartPolicy\nActivatePolicyGUI\n"
  RECORD "AdNetworkB\tuser consent = false\n$")
