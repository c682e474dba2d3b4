#!/bin/sh
# emulated_search.sh CPU KERNEL REVERSI_SEARCH ARG...: reversi-search runs on the emulated
# processor CPU with the kernel KERNEL and prints what it prints on this machine.
set -eu
. "$(dirname "$0")/emulated_common.sh"
cpu=$1
kernel=$2
program=$3
shift 3

# The program's answer without its timing lines, which differ from run to run.
untimed() {
  grep -v '^seconds '
}

version=$(emulated "$cpu" "$program" --version)
case "$version" in
  *"kernel: $kernel"*) ;;
  *) echo "on $cpu the kernel is not $kernel: $version" >&2; exit 1 ;;
esac
native=$(limited "$program" "$@" | untimed)
emulated=$(emulated "$cpu" "$program" "$@" | untimed)
if [ "$native" != "$emulated" ]; then
  echo "on $cpu reversi-search $* prints" >&2
  echo "$emulated" >&2
  echo "but on this machine" >&2
  echo "$native" >&2
  exit 1
fi
echo "on $cpu ($kernel) as on this machine: $(echo "$native" | head -3 | tr '\n' ' ')"
