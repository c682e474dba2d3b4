#!/bin/sh
# check_program_instructions.sh OBJDUMP PROGRAM...: outside the kernels built for a higher
# level of x86-64 processors, the programs use only the instructions of the x86-64 baseline,
# so that they start and run on every x86-64 processor. A function whose name mentions no
# such kernel and uses a vector extension (VEX or EVEX encodings, mask registers), SSSE3,
# SSE4, POPCNT, LZCNT, BMI or MOVBE is listed. TZCNT is the baseline's REP BSF, which GCC
# emits for the baseline and which every processor runs as BSF.
set -eu
objdump=$1
shift
status=0
for program in "$@"; do
  found=$("$objdump" -d --no-show-raw-insn -C "$program" | awk '
    /^[0-9a-f]+ <.*>:$/ { name = $0; inKernel = name ~ /engine::kernel_x86_64_v[23]::/; next }
    inKernel || NF < 2 { next }
    {
      op = $2
      if (op ~ /^v/ && op !~ /^verr|^verw/ ||
          op ~ /^k(mov|or|xor|and|test|not|shift|add|unpck)/ ||
          op ~ /^(popcnt|lzcnt|andn|bextr|blsi|blsmsk|blsr|bzhi|pdep|pext|rorx|sarx|shlx|shrx|mulx|movbe|crc32|adcx|adox)$/ ||
          op ~ /^(pshufb|palignr|pabs[bwd]|phadd|phsub|pmaddubsw|pmulhrsw|psign[bwd])/ ||
          op ~ /^(pblend|blendp|blendvp|ptest|pmins[bd]|pminu[wd]|pmaxs[bd]|pmaxu[wd]|pmulld|pmuldq|pcmpeqq|packusdw|pmovsx|pmovzx)/ ||
          op ~ /^(pinsr[bdq]|pextr[bdq]|insertps|extractps|round[ps][sd]|dpp[sd]|mpsadbw|phminposuw|movntdqa)$/ ||
          op ~ /^(pcmpgtq|pcmp[ei]str[im])$/) {
        if (!(name in seen)) { seen[name] = 1; print name " " op }
      }
    }')
  if [ -n "$found" ]; then
    echo "$program: functions outside the kernels with instructions above the baseline:" >&2
    echo "$found" | head -20 >&2
    status=1
  else
    echo "$program: nothing outside the kernels needs more than the x86-64 baseline"
  fi
done
exit $status
