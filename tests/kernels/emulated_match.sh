#!/bin/sh
# emulated_match.sh CPU REVERSI_MATCH: a short match of reversi-match against itself on
# loopback, server and client both on the emulated processor CPU, gives the moves and the
# result of the same match on this machine.
set -eu
here=$(dirname "$0")
. "$here/emulated_common.sh"
. "$here/../match_pair.sh"
cpu=$1
program=$2
# Two matches one after the other, each at most a limit for the server to say its port and
# one for the client: within CTest's 60 seconds.
limit=12
work=$(mktemp -d)
trap '[ -z "$server" ] || kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

serve() { limited "$program" "$@"; }
join() { limited "$program" "$@"; }
play_match 6 2 1
cp "$work/server" "$work/native-server"
cp "$work/client" "$work/native-client"
serve() { emulated "$cpu" "$program" "$@"; }
join() { emulated "$cpu" "$program" "$@"; }
play_match 6 2 1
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
