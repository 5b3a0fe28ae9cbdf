# The privacy screens over two starts each (steps_check): the notice accepted and tracking switched
# off on the privacy screen, or opted out and quit; the next start shows no notice and records nothing.
play_step(SCRIPT consent_first_start.txt
  EXPECT "PrivacyPolicy: the start notice is shown.*LOG EVENT: OnClickAcceptStartPolicy.*LOG EVENT: ActivatePolicyGUI"
  STORED "AGREED_START_POLICY=1;OPT_OUT_TOGGLE=1;AGREED_POLICY missing"
  # Nothing before the notice was accepted, nothing after the switch.
  EVENTS "OnClickAcceptStartPolicy\nActivatePolicyGUI\n"
  RECORD "limit user tracking = true\n[^\n]*AdNetworkA\trestrict data collection = true\n[^\n]*AdNetworkB\tuser consent = false\n$")
play_step(SCRIPT services_wait_and_quit.txt
  EXPECT "LOG EVENT: Loaded Map Screen" REJECT "start notice is shown"
  STORED "AGREED_START_POLICY=1;OPT_OUT_TOGGLE=1"
  EVENTS "OnClickAcceptStartPolicy\nActivatePolicyGUI\n"
  RECORD "AdNetworkB\tuser consent = false\n$")
