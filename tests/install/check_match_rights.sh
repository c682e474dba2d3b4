#!/usr/bin/env bash
# Checks, as an ordinary user, the right that the Debian package in BUILD gives its programs to
# listen on the match's port, 1000: the package's own postinst sets it on the package's programs,
# unpacked in a scratch folder; then the user `nobody` plays a match between two reversi-match
# on that port to its end, and every thread of every copy, read from /proc, holds the right only
# where it must. No other privileged port opens, and the build's own programs, which hold no
# capability, are refused port 1000 with advice, as the package's are where setcap fails.
#   check_match_rights.sh BUILD     as root, with port 1000 free
set -uo pipefail
build=$1
problems=0
fail() {
  echo "match rights: $*" >&2
  problems=$((problems + 1))
}

[ "$(id -u)" -eq 0 ] || { fail "must run as root, to set capabilities and become nobody"; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/reversi_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { fail "no $deb"; exit 1; }
# A listener on port 1000 (03E8), IPv4 or IPv6, in the state LISTEN (0A).
! awk '$2 ~ /:03E8$/ && $4 == "0A"' /proc/net/tcp /proc/net/tcp6 | grep -q . ||
  { fail "port 1000 is in use on this machine"; exit 1; }

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$root/DEBIAN"
games=$root/usr/games
work=$(mktemp -d "$root/work.XXXXXX")
chown nobody "$work"

[[ ", $(dpkg-deb -f "$deb" Depends)," == *", libcap2-bin"[\ ,]* ]] || fail "Depends lacks libcap2-bin"
said=$(DPKG_ROOT=$root "$root/DEBIAN/postinst" configure 2>&1) || fail "postinst configure failed"
[ -z "$said" ] || fail "postinst says, where setcap can work: $said"
for program in reversi reversi-match reversi-search; do
  want=
  [ "$program" = reversi-search ] || want="$games/$program cap_net_bind_service=p"
  [ "$(getcap "$games/$program")" = "$want" ] ||
    fail "$program carries '$(getcap "$games/$program")', not '$want'"
done

# as_user PROGRAM ARG...: becomes PROGRAM as nobody, without a display, in the scratch folder;
# called in the background or in $(...), so that it is that process.
as_user() {
  exec setpriv --reuid=nobody --regid=nogroup --clear-groups --inh-caps=-all \
    env -i -C "$work" PATH=/usr/bin:/bin HOME="$work" QT_QPA_PLATFORM=offscreen "$@"
}

# sets PID: each thread's permitted and effective sets, as "PRM/EFF" lines, one a thread.
sets() {
  local status
  for status in /proc/"$1"/task/*/status; do
    awk '/^CapPrm/ { p = $2 } /^CapEff/ { e = $2 } END { print p "/" e }' "$status" 2>/dev/null
  done
}

# holds WHAT PID WANT: every thread of PID has the sets WANT ("PRM/EFF", 16 hex digits each).
none=0000000000000000
bind=0000000000000400
holds() {
  local other
  other=$(sets "$2" | grep -v "^$3\$" | sort -u | paste -sd ' ')
  [ -z "$other" ] || fail "$1: a thread holds $other where all hold $3"
}

# waits_for TEXT FILE: until FILE holds TEXT, for at most 10 s.
waits_for() {
  local _
  for _ in $(seq 100); do
    grep -q "$1" "$2" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

match() {
  local server client
  as_user "$games/reversi-match" --serve --size 8 --depth 9 --threads 3 --timeout 30 \
    >"$work/server.out" 2>"$work/server.err" &
  server=$!
  waits_for 'listening on port 1000' "$work/server.err" ||
    { fail "an ordinary user's reversi-match does not listen on port 1000: $(cat "$work/server.err")"; kill "$server"; return; }
  holds "reversi-match listening" "$server" "$none/$none"
  as_user "$games/reversi-match" --connect 127.0.0.1 --depth 9 --threads 3 --timeout 30 \
    >"$work/client.out" 2>"$work/client.err" &
  client=$!
  # From its first move on: before main gives the right up, the program's one thread holds it
  # permitted, as every program with the file capability starts.
  waits_for '^[BW] ' "$work/client.out" ||
    { fail "the client made no move: $(cat "$work/client.err")"; kill "$client" "$server"; return; }
  local looks=0
  while kill -0 "$client" 2>/dev/null && ! grep -q '^board' "$work/client.out"; do
    holds "reversi-match serving" "$server" "$none/$none"
    holds "reversi-match connecting" "$client" "$none/$none"
    looks=$((looks + 1))
    sleep 0.05
  done
  [ "$looks" -gt 0 ] || fail "the match ended before its threads could be read"
  wait "$client" || fail "the client ended with $?: $(cat "$work/client.err")"
  wait "$server" || fail "the server ended with $?: $(cat "$work/server.err")"
  local ends
  ends=$(tail -n 2 "$work/server.out" "$work/client.out" | grep -c -E '^(黑勝|白勝|平手|no move)')
  if [ "$ends" -ne 2 ] ||
    [ "$(grep '^board' "$work/server.out")" != "$(grep '^board' "$work/client.out")" ]; then
    fail "the match did not end alike on both: $(tail -n 2 "$work/server.out" "$work/client.out")"
  fi
}

# refused PROGRAM PORT ADVICE: an ordinary user's reversi-match is refused PORT with exit 1 and
# the system's reason, advice to use --port or none.
refused() {
  local said status=0
  said=$(as_user timeout 10 "$1" --serve --port "$2" 2>&1) || status=$?
  [ "$status" -eq 1 ] || fail "$1 --port $2 ends with $status, not 1"
  [[ "$said" == "cannot listen on port $2: 權限被拒絕"* ]] || fail "$1 --port $2 says: $said"
  if [ "$3" = advice ]; then
    [[ "$said" == *--port* ]] || fail "$1 on port $2 gives no advice: $said"
  elif [[ "$said" == *--port* ]]; then
    fail "$1 on port $2 gives advice: $said"
  fi
}

# window WANT ARG...: the window, started with ARG... by an ordinary user, holds WANT in every
# thread.
window() {
  local want=$1 window
  shift
  as_user "$games/reversi" "$@" >/dev/null 2>&1 &
  window=$!
  sleep 1
  kill -0 "$window" 2>/dev/null || { fail "the window $* did not start"; return; }
  holds "the window $*" "$window" "$want"
  kill "$window"
  wait "$window" 2>/dev/null
}

match
refused "$games/reversi-match" 999 none
refused "$games/reversi-match" 80 none
cp "$build/reversi-match" "$work/"
refused "$work/reversi-match" 1000 advice
window "$bind/$none"
window "$none/$none" --port 5000
[ "$problems" -eq 0 ] && echo "match rights: nobody plays on port 1000, and on no other port below 1024"
[ "$problems" -eq 0 ]
