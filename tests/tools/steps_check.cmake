# cmake -DGAME=exe -DPREFS=exe -DSTEPS=file -DDATA=dir [-DAD_ACCOUNTS=ON] -P steps_check.cmake
# Plays the steps that STEPS lists (play_step calls, their scripts beside it), one run of the headless game
# each, on one data folder (fresh before the first): one player starting the game again and again.
# AD_ACCOUNTS gives the advert accounts' settings test values of the right form, in the environment only.
get_filename_component(SCENARIOS ${STEPS} DIRECTORY)
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
if(AD_ACCOUNTS)
  foreach(account QUILLMARCH FENWRIGHT)
    set(ENV{PINFOLK_ADS_${account}_APP_ID} "00112233445566778899aabb")
    set(ENV{PINFOLK_ADS_${account}_APP_SIGNATURE} "00112233445566778899aabbccddeeff00112233")
    string(REPEAT "Tk9UQUtFWQ" 8 _key)
    set(ENV{PINFOLK_ADS_${account}_SDK_KEY} "${_key}-_0123")
  endforeach()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/play_step.cmake)
include(${STEPS})
