#!/bin/sh
# emulated_match.sh CPU REVERSI_MATCH: a short match of reversi-match against itself on
# loopback, server and client both on the emulated processor CPU, gives the moves and the
# result of the same match on this machine.
set -eu
. "$(dirname "$0")/emulated_common.sh"
cpu=$1
program=$2
# Two matches one after the other, each at most a limit for the server to say its port and
# one for the client: within CTest's 60 seconds.
limit=12
work=$(mktemp -d)
server=""
trap '[ -z "$server" ] || kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

# match PREFIX...: plays the match with the programs started by PREFIX reversi-match, into
# $work/server and $work/client. The server listens on a port of the system's choosing and
# names it on its standard error before anything else.
match() {
  "$@" "$program" --serve --port 0 --size 6 --depth 2 >"$work/server" 2>"$work/server.err" &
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
  if ! "$@" "$program" --connect 127.0.0.1 --port "$port" --depth 1 >"$work/client" \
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

match limited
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
