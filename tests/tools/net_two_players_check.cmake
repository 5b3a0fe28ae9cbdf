# cmake -DGAME=pinfolk -DDATA=dir -DMODE=play|no_host -P net_two_players_check.cmake
# play: a host and a joiner play on a port picked here (another one if it is taken); once the host has both
# players a third game tries to join and is refused; the two play on until the host ends the game.
# no_host: a join on a port where nobody listens ends with a message and exit code 1.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
set(_run ${GAME} --headless --fixed-dt 0.02 --realtime --scene NetProbe)

function(pick_port out)
  string(RANDOM LENGTH 4 ALPHABET 0123456789 r)
  math(EXPR p "20000 + ${r} * 3")
  set(${out} ${p} PARENT_SCOPE)
endfunction()

function(expect file regex what)
  file(READ ${file} text)
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "${what}: '${regex}' not in ${file}:\n${text}")
  endif()
endfunction()

if(MODE STREQUAL "no_host")
  pick_port(port)
  execute_process(COMMAND ${_run} --frames 100000 --join 127.0.0.1:${port} --data-dir ${DATA}/join
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 1)
    message(FATAL_ERROR "exit code ${code}, wanted 1\n${out}\n${err}")
  endif()
  if(NOT err MATCHES "pinfolk: no host answered at 127\\.0\\.0\\.1:${port} within 3 s")
    message(FATAL_ERROR "no clear message:\n${err}")
  endif()
  return()
endif()

# The games write their lines as they go (stdbuf), so the script can wait for the host's second player.
set(_script [=[
G=$1; D=$2; P=$3; shift 3
stdbuf -oL "$G" "$@" --frames 300 --host "$P" --data-dir "$D/host" >"$D/host.log" 2>&1 &
host=$!
stdbuf -oL "$G" "$@" --frames 2000 --join "127.0.0.1:$P" --data-dir "$D/join" >"$D/join.log" 2>&1 &
join=$!
i=0
until grep -q 'net probe: players 2' "$D/host.log"; do
  i=$((i + 1))
  if [ $i -gt 200 ] || ! kill -0 $host 2>/dev/null; then break; fi
  sleep 0.05
done
stdbuf -oL "$G" "$@" --frames 2000 --join "127.0.0.1:$P" --data-dir "$D/third" >"$D/third.log" 2>&1
echo $? >"$D/third.code"
wait $host; echo $? >"$D/host.code"
wait $join; echo $? >"$D/join.code"
]=])
foreach(attempt 1 2 3)
  pick_port(port)
  execute_process(COMMAND sh -c "${_script}" sh ${GAME} ${DATA} ${port} --headless --fixed-dt 0.02 --realtime --scene NetProbe
                  RESULT_VARIABLE code)
  file(READ ${DATA}/host.log host_log)
  if(NOT host_log MATCHES "cannot listen on port")
    break()
  endif()
endforeach()

foreach(side host join third)
  file(READ ${DATA}/${side}.code ${side}_code)
  string(STRIP "${${side}_code}" ${side}_code)
endforeach()
if(NOT host_code EQUAL 0 OR NOT join_code EQUAL 0 OR NOT third_code EQUAL 1)
  file(READ ${DATA}/join.log j)
  file(READ ${DATA}/third.log t)
  message(FATAL_ERROR "exit codes host ${host_code} join ${join_code} third ${third_code} (wanted 0 0 1)\n"
                      "host:\n${host_log}\njoin:\n${j}\nthird:\n${t}")
endif()

# Both players exist on both devices; the spawned object and its synchronised value reach the joiner; a
# command and a remote call make the round trip.
expect(${DATA}/host.log "net probe: local player 1 on the host" "the host's player")
expect(${DATA}/host.log "net probe: players 2" "both players on the host")
expect(${DATA}/join.log "net probe: local player 2 joined" "the joiner's player")
expect(${DATA}/join.log "net probe: object arrived with value 41" "the spawned object")
expect(${DATA}/join.log "net probe: object value 100" "the synchronised value after the command")
expect(${DATA}/host.log "net probe: command 1\nnet probe: host heard round 1" "the command on the host")
expect(${DATA}/join.log "net probe: round trip 1" "the remote call on the joiner")
# The third is refused at the door and the two play on.
expect(${DATA}/third.log "pinfolk: the host at 127\\.0\\.0\\.1:${port} has no room for another player" "the refusal")
expect(${DATA}/host.log "refused a connection from 127\\.0\\.0\\.1:[0-9]+: the game is full.*net probe: host heard round"
       "play after the refusal")
expect(${DATA}/join.log "pinfolk: the host ended the game" "the end of the game")
message("host:\n${host_log}")
