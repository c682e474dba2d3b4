#!/bin/sh
# emulated_match.sh CPU REVERSI_MATCH: a short match of reversi-match against itself on
# loopback, server and client both on the emulated processor CPU, gives the moves and the
# result of the same match on this machine.
set -eu
. "$(dirname "$0")/emulated_common.sh"
cpu=$1
program=$2
work=$(mktemp -d)
server=""
trap '[ -z "$server" ] || kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

# match PREFIX...: plays the match with the programs started by PREFIX reversi-match, into
# $work/server and $work/client. A port that another program holds is tried again elsewhere.
match() {
  for attempt in 1 2 3; do
    port=$((20000 + ($$ * 7 + attempt * 1009) % 30000))
    "$@" "$program" --serve --port "$port" --size 6 --depth 2 >"$work/server" 2>"$work/server.err" &
    server=$!
    # The client tries until the server listens; a server that could not listen has ended.
    for wait in $(seq 50); do
      if "$@" "$program" --connect 127.0.0.1 --port "$port" --depth 1 >"$work/client" \
          2>"$work/client.err"; then
        if ! wait "$server"; then
          echo "the server failed:" >&2
          cat "$work/server.err" >&2
          exit 1
        fi
        server=""
        return 0
      fi
      kill -0 "$server" 2>/dev/null || break
      sleep 0.2
    done
    kill "$server" 2>/dev/null || true
    wait "$server" || true
    server=""
  done
  echo "the match did not take place:" >&2
  cat "$work/server.err" "$work/client.err" >&2
  exit 1
}

match timeout 120
cp "$work/server" "$work/native-server"
cp "$work/client" "$work/native-client"
match emulated "$cpu"
for side in server client; do
  if ! cmp -s "$work/native-$side" "$work/$side"; then
    echo "on $cpu the $side printed" >&2
    cat "$work/$side" >&2
    echo "but on this machine" >&2
    cat "$work/native-$side" >&2
    exit 1
  fi
done
echo "on $cpu the match went as on this machine: $(tail -1 "$work/server")"
