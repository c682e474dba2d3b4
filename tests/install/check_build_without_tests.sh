#!/usr/bin/env bash
# Configures the source as a packager who builds without the tests does, in a scratch folder:
# BUILD_TESTING off, and GoogleTest, Google Benchmark and Qt Test out of reach. Configuring must
# succeed, and the build must link no program but those installed_files installs.
#   check_build_without_tests.sh SOURCE SCRATCH CXX_COMPILER [TOOLCHAIN_FILE]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$1
scratch=$2
rm -rf "$scratch"
if ! cmake --no-warn-unused-cli -S "$source" -B "$scratch" -G Ninja -DCMAKE_CXX_COMPILER="$3" \
  ${4:+--toolchain "$4"} -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON \
  >"$scratch.log" 2>&1; then
  cat "$scratch.log" >&2
  echo "build without tests: configuring fails without the test frameworks" >&2
  exit 1
fi
listing=$(diff <(sed -n 's|^bin/||p' "$here/installed_files" | sort) \
  <(ninja -C "$scratch" -t targets all | sed -n 's/: CXX_EXECUTABLE_LINKER__.*//p' | sort))
[ -z "$listing" ] && exit 0
echo "build without tests: the programs it links differ from those installed (< missing, > extra):
$listing" >&2
exit 1
