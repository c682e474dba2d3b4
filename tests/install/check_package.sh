#!/usr/bin/env bash
# Checks the Debian package that cpack made in BUILD: its name, version and dependencies, that
# lintian finds nothing wrong, that its programs are hardened (lintian, and hardening-check of
# devscripts), and that it holds the installed tree with the programs in /usr/games, which
# passes the same checks as one from cmake --install.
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
arch=$(dpkg-deb -f "$deb" Architecture)
# The folder of arch's libraries: -a is the architecture the package runs on (-A, the target
# of a cross compiler being built, stays this machine's own).
multiarch=$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH 2>/dev/null) || multiarch=
[ -n "$multiarch" ] || fail "dpkg-architecture names no multiarch folder for $arch"
# owner SONAME: sets package to the package of this machine's dpkg database that holds the
# library SONAME for arch, as dpkg-shlibdeps finds it: its name differs between releases
# (libqt6core6t64 on Debian 13). Fails naming the step that finds nothing.
owner() {
  local holders
  package=
  holders=$(dpkg-query -S "*/$multiarch/$1" 2>/dev/null) ||
    { fail "dpkg-query finds no installed file */$multiarch/$1"; return; }
  package=$(sed -n "s/^\([^:,]*\)\(:$arch\)*: .*/\1/p" <<<"$holders" | head -1)
  [ -n "$package" ] || fail "no package for $arch among those holding $1: $holders"
}
# The fonts by hand; the C and C++ runtimes and Qt's libraries, the SVG one too, from shlibdeps.
required=(fonts-arphic-uming fonts-urw-base35)
for library in libc.so.6 libstdc++.so.6 libQt6Core.so.6 libQt6Widgets.so.6 libQt6Network.so.6 \
  libQt6Svg.so.6; do
  if [ -n "$multiarch" ]; then
    owner "$library"
    [ -z "$package" ] || required+=("$package")
  fi
done
for package in "${required[@]}"; do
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

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
# The programs in games, and lintian's overrides where this machine's AppStream makes a finding
# that the game accepts.
expected() {
  sed 's|^bin/|games/|' "$here/installed_files"
  [ -z "$("$here/../../cmake/metainfo_findings.sh" --accepted "$root"/usr/share/metainfo/*.xml)" ] ||
    echo share/lintian/overrides/reversi
}
listing=$(diff <(expected | sed 's|^|./usr/|' | sort) \
  <(dpkg-deb -c "$deb" | grep -v '^d' | awk '{print $6}' | sort))
[ -z "$listing" ] || fail "the contents differ from installed_files (< missing, > unexpected):
$listing"

# Debian's own check of the hardening features, the stack protector among them, which lintian
# does not check. It checks x86's control-flow marks (IBT, SHSTK) and, from Debian 13, arm64's
# branch protection marks (BTI, PAC) on every processor. The linker sets such marks only when
# every object carries them, the C library's start files too, which on Debian 12 and 13 carry
# neither: each of those checks is off unless arch's start file carries its marks.
start_file=/usr/lib/$multiarch/Scrt1.o
marks=$(readelf -n "$start_file" 2>/dev/null)
checks_off=()
grep -q 'x86 feature: IBT, SHSTK' <<<"$marks" || checks_off+=(--nocfprotection)
# Its --help exits with 1, which would be the status of a pipe from it.
checks=$(hardening-check --help 2>&1)
if grep -q -- --nobranchprotection <<<"$checks"; then
  grep -q 'AArch64 feature: BTI, PAC' <<<"$marks" || checks_off+=(--nobranchprotection)
fi
[ ${#checks_off[@]} -eq 0 ] ||
  echo "package: hardening-check ${checks_off[*]}: $start_file lacks the marks they look for"
report=$(hardening-check "${checks_off[@]}" "$root"/usr/games/* 2>&1) ||
  fail "hardening-check finds a feature missing:
$report"
# What it could not tell, such as stack clash protection in a program with no large frame.
awk '/^[^ ].*:$/ { program = $0; sub(".*/", "", program) }
  /^ / && !/: yes/ && !/\(ignored\)$/ { print "package: " program $0 }' <<<"$report"
"$here/check_installed.sh" desktop "$root/usr" "$version" || fail "its desktop files fail"
"$here/check_installed.sh" man "$root/usr" || fail "its man pages fail"
"$here/check_installed.sh" programs "$root/usr" "$version" || fail "its programs fail"
[ "$problems" -eq 0 ] && echo "package: $deb holds the game, Depends: $depends"
[ "$problems" -eq 0 ]
