#!/usr/bin/env bash
# Checks an installed game, one check a call, each naming what is wrong:
#   check_installed.sh install PREFIX BUILD   installs BUILD into PREFIX afresh
#   check_installed.sh files PREFIX           the files are exactly those of installed_files
#   check_installed.sh desktop PREFIX VERSION the menu entry and the metainfo validate and agree
#   check_installed.sh man PREFIX             each program's man page renders cleanly and
#                                             describes every option of its --help
#   check_installed.sh programs PREFIX VERSION the programs answer --version, --help and a bad
#                                             argument as they should, without a display
# A cross build's programs run under the emulator in REVERSI_EMULATOR.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$1
prefix=$2
problems=0
fail() {
  echo "$check: $*" >&2
  problems=$((problems + 1))
}

install_tree() {
  rm -rf "$prefix" && cmake --install "$1" --prefix "$prefix" >/dev/null ||
    fail "cmake --install $1 --prefix $prefix failed"
}

files() {
  local listing
  listing=$(diff <(sort "$here/installed_files") <(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort))
  [ -z "$listing" ] || fail "the files differ from installed_files (< missing, > unexpected):
$listing"
}

# The folder of the programs: bin under a prefix of cmake --install, games in the Debian package.
programs_dir() {
  if [ -d "$prefix/games" ]; then echo "$prefix/games"; else echo "$prefix/bin"; fi
}

# run PROGRAM ARG...: PROGRAM with ARG..., without a display, under the emulator if any.
run() { env -u DISPLAY -u WAYLAND_DISPLAY ${REVERSI_EMULATOR:+"$REVERSI_EMULATOR"} "$@"; }

# value KEY FILE: the value of KEY= in a desktop entry.
value() { sed -n "s/^$1=//p" "$2"; }

desktop() {
  local version=$1 entries entry id
  entries=("$prefix"/share/applications/*.desktop)
  [ ${#entries[@]} -eq 1 ] && [ -f "${entries[0]}" ] ||
    { fail "expected one desktop entry in share/applications"; return; }
  entry=${entries[0]}
  id=$(basename "$entry" .desktop)
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
  [ "$(value Name "$entry")" = Reversi ] || fail "Name is not Reversi"
  [ "$(value 'Name\[zh_TW\]' "$entry")" = 黑白棋 ] || fail "Name[zh_TW] is not 黑白棋"
  [ "$(value Categories "$entry")" = "Game;BoardGame;" ] || fail "Categories is not Game;BoardGame;"
  [ -x "$(programs_dir)/$(value Exec "$entry")" ] || fail "Exec=$(value Exec "$entry") is no installed program"
  [ "$(value Icon "$entry")" = "$id" ] || fail "Icon=$(value Icon "$entry") is not the entry's name $id"
  [ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no icon $id.svg"

  local metainfo=$prefix/share/metainfo/$id.metainfo.xml
  [ -f "$metainfo" ] || { fail "no metainfo $id.metainfo.xml"; return; }
  local findings
  findings=$("$here/../../cmake/metainfo_findings.sh" "$metainfo")
  [ -z "$findings" ] || fail "appstreamcli rejects $metainfo: $findings"
  grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
}

man_pages() {
  local program name page warnings help options option
  for program in "$(programs_dir)"/*; do
    name=$(basename "$program")
    page=$prefix/share/man/man6/$name.6.gz
    [ -f "$page" ] || { fail "$name has no man page"; continue; }
    warnings=$(zcat "$page" | groff -k -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$name.6 renders with warnings: $warnings"
    help=$(run "$program" --help) || { fail "$name --help exits with $?"; continue; }
    options=$(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
    [ -n "$options" ] || { fail "$name --help names no option: $help"; continue; }
    for option in $options; do
      zcat "$page" | grep -qF -- "${option//-/\\-}" || fail "$name.6 does not describe $option"
    done
  done
}

# answers PROGRAM STATUS OUT ERR ARG...: PROGRAM with ARG... exits with STATUS, printing OUT on
# standard output and ERR lines on standard error.
answers() {
  local program=$1 status=$2 out=$3 errLines=$4 got_status got_out got_err
  shift 4
  got_out=$(run "$(programs_dir)/$program" "$@" 2>"$prefix.err")
  got_status=$?
  got_err=$(cat "$prefix.err")
  rm -f "$prefix.err"
  [ "$got_status" -eq "$status" ] || fail "$program $* exits with $got_status, not $status"
  [[ "$got_out" == $out ]] || fail "$program $* prints '$got_out', not '$out'"
  [ "$(printf '%s' "$got_err" | grep -c '')" -eq "$errLines" ] ||
    fail "$program $* prints $errLines lines on standard error, not: $got_err"
}

programs() {
  local version=$1
  answers reversi 0 "reversi $version" 0 --version
  answers reversi 0 "Usage: *--port <N>*" 0 --help
  answers reversi 2 "" 1 --port 0
  answers reversi 2 "" 1 --bogus
  answers reversi-search 0 "reversi-search $version"$'\n'"kernel: *" 0 --version
  answers reversi-search 0 "Usage: *--board ROWS*" 0 --help
  answers reversi-search 2 "" 1 --depth x
  answers reversi-match 0 "reversi-match $version"$'\n'"kernel: *" 0 --version
  answers reversi-match 0 "Usage: *--connect HOST*" 0 --help
  answers reversi-match 2 "" 1 --serve --depth 21
}

case $check in
  install) install_tree "$3" ;;
  files) files ;;
  desktop) desktop "$3" ;;
  man) man_pages ;;
  programs) programs "$3" ;;
  *) fail "unknown check" ;;
esac
[ "$problems" -eq 0 ]
