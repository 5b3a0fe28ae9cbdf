# Bad arguments, scripts and stores given to the executables.
add_test(NAME bad_input_is_refused
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tools/bad_input_test.sh $<TARGET_FILE:pinfolk>
         $<TARGET_FILE:pinfolk-battle> $<TARGET_FILE:pinfolk-prefs>)
