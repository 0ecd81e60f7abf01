#!/bin/sh
# Checks that make dist gives the same bytes wherever and whenever it runs:
# clones the repository's current commit twice, into folders of different
# names and depths, runs make dist in each, one after the other and the
# second with another umask and time zone, and compares the two dist/
# folders file by file. diffoscope, when installed, shows what differs.
# Usage: scripts/check-reproducible.sh    (as root, or with the packages of
# scripts/install-deps.sh dist installed; KEEP=1 keeps the clones)
set -e
repo=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$repo" rev-parse HEAD)
work=$(mktemp -d)
[ "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
first=$work/a
second=$work/second-clone/in/a/deeper/folder

build() {
    git clone -q "$repo" "$1"
    git -C "$1" checkout -q --detach "$commit"
    echo "== make dist in $1 ($(date -u +%T))"
    start=$(date +%s)
    make -C "$1" dist >"$1.log" 2>&1 || { tail -n 30 "$1.log"; echo "make dist failed in $1"; exit 1; }
    echo "   took $(($(date +%s) - start)) s"
}

build "$first"
sleep 2
(umask 002 && export TZ=JST-9 && build "$second")

echo "== comparing $first/dist and $second/dist"
differ=0
for file in $(cd "$first/dist" && ls) $(cd "$second/dist" && ls); do
    if ! cmp -s "$first/dist/$file" "$second/dist/$file"; then
        echo "DIFFERS: $file"
        differ=1
        command -v diffoscope >/dev/null && diffoscope "$first/dist/$file" "$second/dist/$file" | head -n 60
    fi
done
cat "$first/dist/SHA256SUMS"
[ "$differ" -eq 0 ] && echo "REPRODUCIBLE: both dist/ folders hold the same bytes"
exit "$differ"
