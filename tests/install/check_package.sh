#!/usr/bin/env bash
# Checks the Debian package that cpack made in BUILD: its name, version and dependencies, that
# lintian finds nothing wrong, that its programs are hardened, and that it holds the installed
# tree with the programs in /usr/games, which passes the same checks as one from cmake --install.
#   check_package.sh BUILD [ARCH]
# ARCH is the package's Debian architecture, the machine's by default; a cross build's programs
# run under the emulator in REVERSI_EMULATOR.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
problems=0
fail() {
  echo "package: $*" >&2
  problems=$((problems + 1))
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$build/reversi_${version}_${2:-$(dpkg --print-architecture)}.deb
[ -f "$deb" ] || { fail "no $deb"; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = reversi ] || fail "Package is not reversi"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
# The fonts by hand; the C and C++ runtimes and Qt's libraries, the SVG one too, from shlibdeps.
for package in fonts-arphic-uming fonts-urw-base35 libc6 libstdc++6 libqt6core6 libqt6widgets6 \
  libqt6network6 libqt6svg6; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done

recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = qt6-wayland ] || fail "Recommends is not qt6-wayland: $recommends"

# Lintian's default profile, its informational tags shown: an error or a warning fails, and so
# does any tag of its hardening checks (read-only relocations, PIE, bind now, fortified calls).
if ! tags=$(lintian --fail-on error,warning --display-info "$deb" 2>&1); then
  fail "lintian finds errors or warnings:
$tags"
elif grep -q 'hardening-' <<<"$tags"; then
  fail "lintian finds a program not hardened:
$tags"
fi

listing=$(diff <(sed 's|^bin/|games/|; s|^|./usr/|' "$here/installed_files" | sort) \
  <(dpkg-deb -c "$deb" | grep -v '^d' | awk '{print $6}' | sort))
[ -z "$listing" ] || fail "the contents differ from installed_files (< missing, > unexpected):
$listing"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
# Lintian has no check of the stack protector: a program built with it calls its handler.
for program in "$root"/usr/games/*; do
  readelf --dyn-syms -W "$program" | grep '__stack_chk_fail' >/dev/null ||
    fail "$(basename "$program") is built without the stack protector"
done
"$here/check_installed.sh" desktop "$root/usr" "$version" || fail "its desktop files fail"
"$here/check_installed.sh" man "$root/usr" || fail "its man pages fail"
"$here/check_installed.sh" programs "$root/usr" "$version" || fail "its programs fail"
[ "$problems" -eq 0 ] && echo "package: $deb holds the game, Depends: $depends"
[ "$problems" -eq 0 ]
