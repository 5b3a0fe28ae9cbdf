# cmake -DGAME=pinfolk -DDATA=dir -DSCRIPTS=dir -P two_player_battle_check.cmake
# A host and a joiner, each with its input script, play until one side's castles fall: both show the
# result (VICTORY on one, DEFEAT on the other) with the same duration and the same kills, and both exit 0.
# With -DMATCHES=N the same two processes play N matches in a row (--matches), each checked so.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})

set(_script [=[
G=$1; D=$2; P=$3; S=$4; shift 4
stdbuf -oL "$G" "$@" --host "$P" --input-script "$S/two_player_host.txt" --data-dir "$D/host" >"$D/host.log" 2>&1 &
host=$!
stdbuf -oL "$G" "$@" --join "127.0.0.1:$P" --input-script "$S/two_player_join.txt" --data-dir "$D/join" >"$D/join.log" 2>&1 &
join=$!
wait $host; echo $? >"$D/host.code"
wait $join; echo $? >"$D/join.code"
]=])
if(NOT MATCHES)
  set(MATCHES 1)
endif()
math(EXPR frames "12000 * ${MATCHES}")
foreach(attempt 1 2 3)
  string(RANDOM LENGTH 4 ALPHABET 0123456789 r)
  math(EXPR port "30000 + ${r} * 3")
  execute_process(COMMAND sh -c "${_script}" sh ${GAME} ${DATA} ${port} ${SCRIPTS} --headless --fixed-dt 0.02
                          --realtime --frames ${frames} --matches ${MATCHES})
  file(READ ${DATA}/host.log host_log)
  if(NOT host_log MATCHES "cannot listen on port")
    break()
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/two_player_results.cmake)
