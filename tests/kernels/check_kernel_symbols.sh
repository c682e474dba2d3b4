#!/bin/sh
# check_kernel_symbols.sh NM NAMESPACE OBJECT...: the objects of a kernel built with -march
# define no symbol that the linker could take for another build's, outside the kernel: every
# global or weak symbol they define is named for engine::NAMESPACE, in its own name or in a
# template's argument. An inline function or a template of the standard library or of the
# shared interface, compiled there with the kernel's instructions, would otherwise share its
# name with the baseline copy, and the linker keeps one of the two for every caller.
# DW.ref.__gxx_personality_v0, the pointer to the exceptions' routine, is the same everywhere.
set -eu
nm=$1
namespace=$2
shift 2
leaks=$("$nm" -C --defined-only "$@" | awk -v ns="engine::$namespace::" '
  NF >= 3 && $2 ~ /^[A-Zuvw]$/ {
    name = $0
    sub(/^[^ ]* [^ ]* /, "", name)
    if (index(name, ns) == 0 && name != "DW.ref.__gxx_personality_v0") print name
  }')
if [ -n "$leaks" ]; then
  echo "symbols of the $namespace kernel outside engine::$namespace:" >&2
  echo "$leaks" >&2
  exit 1
fi
echo "every symbol of the $namespace kernel is named for it"
