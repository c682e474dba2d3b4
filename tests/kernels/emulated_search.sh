#!/bin/sh
# emulated_search.sh CPU KERNEL REVERSI_SEARCH ARG...: reversi-search runs on the emulated
# processor CPU with the kernel KERNEL and prints what it prints on this machine.
set -eu
. "$(dirname "$0")/emulated_common.sh"
cpu=$1
kernel=$2
program=$3
shift 3

# answer WHERE COMMAND...: what COMMAND prints, without its timing lines, which differ from run
# to run; names WHERE and the exit status when the run fails or prints nothing.
answer() {
  where=$1
  shift
  status=0
  out=$("$@") || status=$?
  if [ "$status" -ne 0 ] || [ -z "$out" ]; then
    echo "$where reversi-search exits with $status, printing '$out'" >&2
    exit 1
  fi
  printf '%s\n' "$out" | grep -v '^seconds '
}

version=$(emulated "$cpu" "$program" --version) ||
  { echo "on $cpu $program --version fails" >&2; exit 1; }
case "$version" in
  *"kernel: $kernel"*) ;;
  *) echo "on $cpu the kernel is not $kernel: $version" >&2; exit 1 ;;
esac
native=$(answer "on this machine" limited "$program" "$@")
emulated=$(answer "on $cpu" emulated "$cpu" "$program" "$@")
if [ "$native" != "$emulated" ]; then
  echo "on $cpu reversi-search $* prints" >&2
  echo "$emulated" >&2
  echo "but on this machine" >&2
  echo "$native" >&2
  exit 1
fi
echo "on $cpu ($kernel) as on this machine: $(echo "$native" | head -3 | tr '\n' ' ')"
