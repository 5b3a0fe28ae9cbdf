# Adverts between battles (steps_check): the third finished battle of a run brings the stand-in
# advert; a store above the advert level sees none.
play_step(SCRIPT adverts_three_battles.txt SCENE Game
  EXPECT "ADS inited (Quillmarch|Fenwright) Desktop\nADS ReturnedFromGame = False.*ADS ReturnedFromGame = True\nADS Don't display Interstitial.*ADS ReturnedFromGame = True\nADS Don't display Interstitial.*ADS ReturnedFromGame = True\nADS ShowInterstialGameOverSurvival\nADS hasCachedAdNetworkA = True\nADS hasCachedAdNetworkB = True\nADS Show (Quillmarch|Fenwright) Desktop AdNetworkB ad!\nAdvert shown by AdNetworkB"
  REJECT "00112233445566778899aabb|Tk9UQUtFWQ"
  # This store never saw the start notice: nothing is recorded.
  EVENTS ""
  RECORD "AdNetworkB\tuser consent = true\n.*AdNetworkB\timpression, consent true\n[^\n]*AdNetworkB\tadvert closed\n$")
