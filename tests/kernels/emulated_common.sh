# What the checks under qemu-user share: the emulator, or a skip when it is not installed.
# CTest counts exit status 77 as a skip.
qemu=$(command -v qemu-x86_64 || true)
if [ -z "$qemu" ]; then
  echo "qemu-x86_64 is not installed (Debian package qemu-user): skipped"
  exit 77
fi

# emulated CPU COMMAND...: runs the x86-64 program COMMAND on the emulated processor CPU.
emulated() {
  cpu=$1
  shift
  timeout 120 "$qemu" -cpu "$cpu" "$@"
}

# The program's answer without its timing lines, which differ from run to run.
untimed() {
  grep -v '^seconds '
}
