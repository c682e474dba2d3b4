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

# expect_last_match: the last match's two sides are what later matches must print, in
# $work/expected-server and $work/expected-client.
expect_last_match() {
  cp "$work/server" "$work/expected-server"
  cp "$work/client" "$work/expected-client"
}

# same_as_expected WHO WHERE: each side of the last match printed what it printed in the
# expected one, or the check exits with status 1 showing what WHO's side printed and what the
# expected match, WHERE, printed.
same_as_expected() {
  for side in server client; do
    if ! cmp -s "$work/expected-$side" "$work/$side"; then
      echo "$1 the $side printed" >&2
      cat "$work/$side" >&2
      echo "but $2" >&2
      cat "$work/expected-$side" >&2
      exit 1
    fi
  done
}
