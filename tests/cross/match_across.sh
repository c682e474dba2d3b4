#!/bin/sh
# match_across.sh PEER EMULATOR REVERSI_MATCH: reversi-match of this build, run by EMULATOR,
# plays a match on loopback against PEER, the machine's own build of it, once as server and
# once as client; each time both sides print what two copies of PEER print.
set -eu
. "$(dirname "$0")/../match_pair.sh"
peer=$1
emulator=$2
program=$3
work=$(mktemp -d)
trap '[ -z "$server" ] || kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

native() { "$peer" "$@"; }
emulated() { "$emulator" "$program" "$@"; }
arch=$(emulated --version | sed -n 's/^kernel: .* (\(.*\))$/\1/p')

# An 8 × 8 match searched a few plies deep, whose every move depends on the whole engine.
serve() { native "$@"; }
join() { native "$@"; }
play_match 8 4 3
cmp -s "$work/server" "$work/client" || {
  echo "the server and the client of two copies of $peer print different matches" >&2
  exit 1
}
expect_last_match
serve() { emulated "$@"; }
play_match 8 4 3
same_as_expected "with the $arch server" "two copies of $peer print"
serve() { native "$@"; }
join() { emulated "$@"; }
play_match 8 4 3
same_as_expected "with the $arch client" "two copies of $peer print"
echo "$arch against the machine's own build, each side once as server: $(tail -1 "$work/expected-server")"
