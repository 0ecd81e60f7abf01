#!/bin/sh
# Builds the Debian package of the engine with dpkg-buildpackage, from a copy
# of the working tree in OUT/quarn-VERSION, and checks it with lintian and its
# manual page with man --warnings. The package's version and date come from
# git: the top entry of debian/changelog gets the version of
# scripts/version.sh and the date of the last commit (SOURCE_DATE_EPOCH), so
# that the package is the same whenever it is built.
# Usage: scripts/deb.sh OUT     (the .deb lands in OUT/)
set -e
cd "$(dirname "$0")/.."
out=$1
version=$(scripts/version.sh debian)
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
source=$out/quarn-$version

rm -rf "$out"
scripts/source-tree.sh "$source"
date=$(date -u -R -d "@$SOURCE_DATE_EPOCH")
sed -i -e "1s/([^)]*)/($version)/" -e "0,/^ -- /s/^\( -- .*>  \).*/\1$date/" "$source/debian/changelog"

(cd "$source" && dpkg-buildpackage -b --no-sign)
package=$out/quarn_${version}_amd64.deb
# No tag may remain, not even an informational or pedantic one.
lintian -I --pedantic --fail-on error,warning,info,pedantic "$package"
man --warnings -l man/quarn.6 >/dev/null
echo "built $package"
