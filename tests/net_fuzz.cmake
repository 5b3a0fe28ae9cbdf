# A libFuzzer target over the network decoders, made only when clang builds the tree:
#   fuzz_net_decode CORPUS_DIR -runs=N
# For coverage of the engine's decoders too, configure with -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(_root ${CMAKE_CURRENT_LIST_DIR}/..)
  add_executable(fuzz_net_decode ${_root}/bench/fuzz/NetDecodeFuzz.cpp ${_root}/net/NetMessages.cpp
                 ${_root}/net/UnitSyncState.cpp)
  target_include_directories(fuzz_net_decode PRIVATE ${_root})
  target_link_libraries(fuzz_net_decode PRIVATE engine_networking)
  target_compile_options(fuzz_net_decode PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_net_decode PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
