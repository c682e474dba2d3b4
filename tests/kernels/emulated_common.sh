# What the checks under qemu-user share: the emulator, or a skip when it is not installed.
# CTest counts exit status 77 as a skip.
qemu=$(command -v qemu-x86_64 || true)
if [ -z "$qemu" ]; then
  echo "qemu-x86_64 is not installed (Debian package qemu-user): skipped"
  exit 77
fi

# The seconds one run may take. A check makes at most three runs one after another, all of
# them done well inside CTest's limit of 60 seconds, so a run that hangs is stopped and
# named here rather than by CTest.
limit=18

# limited COMMAND...: COMMAND stopped after $limit seconds, with a word on the standard
# error when it was.
limited() {
  status=0
  timeout "$limit" "$@" || status=$?
  if [ "$status" -eq 124 ]; then
    echo "$* ran past $limit s and was stopped" >&2
  fi
  return "$status"
}

# emulated CPU COMMAND...: runs the x86-64 program COMMAND on the emulated processor CPU.
emulated() {
  cpu=$1
  shift
  limited "$qemu" -cpu "$cpu" "$@"
}
