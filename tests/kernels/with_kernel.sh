#!/bin/sh
# with_kernel.sh KERNEL REVERSI_SEARCH PROGRAM ARG...: runs PROGRAM with REVERSI_KERNEL set to
# KERNEL, or skips (exit status 77) when reversi-search says that this processor cannot run
# that kernel, or that the engine chooses it here by itself: then PROGRAM's own run under CTest
# has tested it already.
set -eu
kernel=$1
probe=$2
shift 2
if ! answer=$(REVERSI_KERNEL=$kernel "$probe" --version 2>&1); then
  case "$answer" in
    *"cannot run"*) echo "$answer: skipped"; exit 77 ;;
    *) echo "$answer" >&2; exit 1 ;;
  esac
fi
chosen=$("$probe" --version | sed -n 's/^kernel: \([^ ]*\) .*/\1/p')
[ -n "$chosen" ] || { echo "$probe --version names no kernel" >&2; exit 1; }
if [ "$chosen" = "$kernel" ]; then
  echo "$kernel is the kernel chosen here, with which $(basename "$1") runs by itself: skipped"
  exit 77
fi
REVERSI_KERNEL=$kernel exec "$@"
