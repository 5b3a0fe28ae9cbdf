# cmake -DGAME=exe -DPREFS=exe -DDATA=dir -P settings_scenario_check.cmake
set(keys QualityLevel,AntiAliasing,Vsync,textureQuality,ambientLight,volume,shadowDistance,shadowCascades,camMoveSpeed,camZoomSpeed,camMouseSensitivity,camClampAngle,blendWeights,anisotropicFiltering,shadowProjection)

function(run_game out)
  execute_process(COMMAND ${GAME} --headless --fixed-dt 0.0166667 --frames 30 --scene Game --data-dir ${DATA}
                  RESULT_VARIABLE code OUTPUT_VARIABLE o ERROR_VARIABLE e)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "game exit code ${code}\n${o}${e}")
  endif()
  set(${out} "${o}${e}" PARENT_SCOPE)
endfunction()

function(prefs out)
  execute_process(COMMAND ${PREFS} --data-dir ${DATA} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(${out} "${code}\n${o}${e}" PARENT_SCOPE)
endfunction()

function(expect text regex what)
  if(NOT "${text}" MATCHES "${regex}")
    message(FATAL_ERROR "${what}: '${regex}' not in:\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE ${DATA})
# 1. A fresh store gets every setting.
run_game(log)
prefs(stored --keys ${keys})
if(stored MATCHES "missing")
  message(FATAL_ERROR "a setting was not stored:\n${stored}")
endif()
expect("${stored}" "^0\n.*camMoveSpeed=20.000000\n.*shadowProjection=[01]\n" "fresh store")

# 2. Values set from outside, each as its key's type; a value of the wrong type is refused by name.
prefs(set --set camMoveSpeed=55,QualityLevel=1,volume=0.25,shadowCascades=9,LEVEL=3 --keys camMoveSpeed,LEVEL)
expect("${set}" "^0\ncamMoveSpeed=55.000000\nLEVEL=3\n" "--set")
prefs(bad --set QualityLevel=high)
expect("${bad}" "^2\n.*QualityLevel holds a whole number; 'high' is not one" "--set of a wrong type")

# 3. The next start keeps them, and gives the out-of-range one its default with a warning.
run_game(log)
expect("${log}" "Settings: stored shadowCascades = 9 is outside 0 to 2; using 2" "warning")
prefs(kept --keys camMoveSpeed,QualityLevel,volume,shadowCascades,LEVEL)
expect("${kept}" "^0\ncamMoveSpeed=55.000000\nQualityLevel=1\nvolume=0.250000\nshadowCascades=2\nLEVEL=3\n" "restart")
