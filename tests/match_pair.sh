# What the checks that play reversi-match against reversi-match on loopback share. The caller
# sets work, a scratch folder, and defines serve and join, which each run one reversi-match
# with the arguments given: the server's and the client's.

# The server's process while a match runs, for the caller's trap to end.
server=""

# play_match SIZE SERVER_DEPTH CLIENT_DEPTH: plays a match on a board of SIZE, into
# $work/server and $work/client, or exits with status 1 naming the side that failed. The
# server listens on a port of the system's choosing and names it on its standard error before
# anything else.
play_match() {
  serve --serve --port 0 --size "$1" --depth "$2" >"$work/server" 2>"$work/server.err" &
  server=$!
  port=""
  for wait in $(seq 300); do
    port=$(sed -n 's/^listening on port \([0-9][0-9]*\)$/\1/p' "$work/server.err")
    [ -n "$port" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$port" ]; then
    echo "the server did not listen:" >&2
    cat "$work/server.err" >&2
    exit 1
  fi
  if ! join --connect 127.0.0.1 --port "$port" --depth "$3" >"$work/client" \
      2>"$work/client.err"; then
    echo "the client failed:" >&2
    cat "$work/client.err" >&2
    exit 1
  fi
  if ! wait "$server"; then
    echo "the server failed:" >&2
    cat "$work/server.err" >&2
    exit 1
  fi
  server=""
}
