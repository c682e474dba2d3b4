#!/usr/bin/env bash
# The warnings and errors that this machine's appstreamcli finds in a metainfo file, one a line
# as "TAG (SEVERITY)", but for those the game accepts; with --accepted, only those it accepts.
#   metainfo_findings.sh [--accepted] METAINFO
# Accepted: url-homepage-missing. AppStream 1.0 and later ask for a homepage, and the game has
# none to give yet. Lintian names no finding in its appstream-metadata-validation-failed tag, so
# the Debian package overrides that tag where this finding is made, and its check runs this
# script. AppStream 1.0 writes its report in YAML's block style ("- tag: X"), 1.2 in its flow
# style, as JSON ("tag": "X",): both are read.
set -uo pipefail
accepted='^url-homepage-missing '
select=-v
if [ "${1:-}" = --accepted ]; then
  select=""
  shift
fi
report=$(appstreamcli validate --no-net --strict --format yaml "$1" 2>&1) && exit 0
findings=$(sed -nE 's/^[ -]*"?(tag|severity)"?: *"?([^",]+)"?,?$/\1 \2/p' <<<"$report" |
  awk '$1 == "tag" { tag = $2 } $1 == "severity" { print tag " (" $2 ")" }' |
  grep -E ' \((error|warning)\)$')
# A failure that names no finding is one the validator could not explain: no accepted one.
[ -n "$findings" ] || { [ -n "$select" ] && echo "$report"; exit 0; }
grep $select -E "$accepted" <<<"$findings"
exit 0
