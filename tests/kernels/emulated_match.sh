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
expect_last_match
serve() { emulated "$cpu" "$program" "$@"; }
join() { emulated "$cpu" "$program" "$@"; }
play_match 6 2 1
same_as_expected "on $cpu" "on this machine"
echo "on $cpu the match went as on this machine: $(tail -1 "$work/server")"
