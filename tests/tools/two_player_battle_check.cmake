# cmake -DGAME=pinfolk -DDATA=dir -DSCRIPTS=dir -P two_player_battle_check.cmake
# A host and a joiner, each with its input script, play until one side's castles fall: both show the
# result (VICTORY on one, DEFEAT on the other) with the same duration and the same kills, and both exit 0.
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
foreach(attempt 1 2 3)
  string(RANDOM LENGTH 4 ALPHABET 0123456789 r)
  math(EXPR port "30000 + ${r} * 3")
  execute_process(COMMAND sh -c "${_script}" sh ${GAME} ${DATA} ${port} ${SCRIPTS} --headless --fixed-dt 0.02
                          --realtime --frames 12000)
  file(READ ${DATA}/host.log host_log)
  if(NOT host_log MATCHES "cannot listen on port")
    break()
  endif()
endforeach()
file(READ ${DATA}/join.log join_log)
file(READ ${DATA}/host.code host_code)
file(READ ${DATA}/join.code join_code)
string(STRIP "${host_code}" host_code)
string(STRIP "${join_code}" join_code)
if(NOT host_code EQUAL 0 OR NOT join_code EQUAL 0)
  message(FATAL_ERROR "exit codes host ${host_code} join ${join_code} (wanted 0 0)\nhost:\n${host_log}\njoin:\n${join_log}")
endif()
set(_result "two-player result: ([A-Z]+) after ([0-9.]+s), enemies killed ([0-9]+), allies lost ([0-9]+)")
foreach(side host join)
  if(NOT ${side}_log MATCHES "${_result}")
    message(FATAL_ERROR "no result on the ${side}:\nhost:\n${host_log}\njoin:\n${join_log}")
  endif()
  set(${side}_title ${CMAKE_MATCH_1})
  set(${side}_time ${CMAKE_MATCH_2})
  set(${side}_enemies ${CMAKE_MATCH_3})
  set(${side}_allies ${CMAKE_MATCH_4})
endforeach()
if(NOT ((host_title STREQUAL "VICTORY" AND join_title STREQUAL "DEFEAT") OR
        (host_title STREQUAL "DEFEAT" AND join_title STREQUAL "VICTORY")))
  message(FATAL_ERROR "results ${host_title} on the host and ${join_title} on the joiner")
endif()
if(NOT host_time STREQUAL join_time OR NOT host_enemies EQUAL join_allies OR NOT host_allies EQUAL join_enemies)
  message(FATAL_ERROR "the two results differ:\nhost:\n${host_log}\njoin:\n${join_log}")
endif()
if(NOT join_log MATCHES "pinfolk: the host ended the game")
  message(FATAL_ERROR "the joiner did not see the end:\n${join_log}")
endif()
message("host: ${host_title} ${host_time} ${host_enemies}/${host_allies}; joiner: ${join_title} ${join_time} ${join_enemies}/${join_allies}")
