#!/bin/sh
# Checks the release archives that scripts/dist.sh left in DIST: in each, the
# programs (engine*) alone are executable, 755, and every other file is 644;
# each README.txt names the source archive of its version, which lies in DIST
# and in SHA256SUMS and holds the tree it was made from: the same files with
# the same executable bits, and the version in VERSION. That two clones make
# the same bytes is scripts/check-reproducible.sh's to check. Prints PASS or
# FAIL per check; the status is 1 when one failed.
# Usage: scripts/dist-check.sh DIST
set -e
cd "$(dirname "$0")/.."
dist=$1
version=$(scripts/version.sh)
source=quarn-$version-source
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
verdict() {
    if [ "$1" = ok ]; then echo "PASS $2"; else echo "FAIL $2"; failed=1; fi
}

# listing ARCHIVE: "MODE NAME" for each file of the archive.
listing() {
    case $1 in
        *.zip) zipinfo "$1" ;;
        *) tar -tvzf "$1" ;;
    esac | awk '/^-/ { print $1, $NF }'
}

for archive in "$dist"/quarn-*.tar.gz "$dist"/quarn-*.zip; do
    name=$(basename "$archive")
    folder=${name%.tar.gz}
    folder=${folder%.zip}
    [ "$folder" != "$source" ] || continue
    wrong=$(listing "$archive" | awk '{ program = $2 ~ /\/engine[^\/]*$/ }
        program && $1 != "-rwxr-xr-x" || !program && $1 != "-rw-r--r--"')
    [ -z "$wrong" ] && verdict ok "$name: programs 755, other files 644" ||
        verdict no "$name: modes of $(echo $wrong)"
    case $archive in
        *.zip) unzip -p "$archive" "$folder/README.txt" ;;
        *) tar -xzOf "$archive" "$folder/README.txt" ;;
    esac >"$work/README.txt"
    grep -qF "$source.tar.gz" "$work/README.txt" && verdict ok "$name: README.txt names $source.tar.gz" ||
        verdict no "$name: README.txt does not name $source.tar.gz"
done

if [ -f "$dist/$source.tar.gz" ] && grep -q "  $source.tar.gz\$" "$dist/SHA256SUMS"; then
    verdict ok "$source.tar.gz in $dist and SHA256SUMS"
else
    verdict no "$source.tar.gz not in $dist or not in SHA256SUMS"
fi
# The tree's files with their modes as the archive should hold them (the
# source-tree copy keeps what is there now), against the archive's.
git ls-files --cached --others --exclude-standard | while IFS= read -r file; do
    if [ ! -f "$file" ]; then continue; elif [ -x "$file" ]; then mode=-rwxr-xr-x; else mode=-rw-r--r--; fi
    echo "$mode $source/$file"
done >"$work/tree"
echo "-rw-r--r-- $source/VERSION" >>"$work/tree"
listing "$dist/$source.tar.gz" 2>/dev/null | LC_ALL=C sort >"$work/archive" || true
LC_ALL=C sort -o "$work/tree" "$work/tree"
if cmp -s "$work/tree" "$work/archive"; then
    verdict ok "$source.tar.gz: the tree's $(wc -l <"$work/tree") files, their executable bits"
else
    verdict no "$source.tar.gz differs from the tree: $(diff "$work/tree" "$work/archive" | grep '^[<>]' | head -n 5 | tr '\n' ' ')"
fi
got=$(tar -xzOf "$dist/$source.tar.gz" "$source/VERSION" 2>/dev/null || true)
[ "$got" = "$version" ] && verdict ok "$source.tar.gz: VERSION $version" ||
    verdict no "$source.tar.gz: VERSION \"$got\", not $version"
exit "$failed"
