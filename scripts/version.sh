#!/bin/sh
# The release version from git describe: tag vX.Y.Z gives X.Y.Z, commits after
# it X.Y.Z-N-gHASH, and without a tag the short commit alone.
# With "debian", the same as a Debian version: X.Y.Z, X.Y.Z+N.gHASH, or
# 0~gHASH without a tag (before every tagged version); with "npm", as npm's
# versions must be: 0.0.0-gHASH without a tag, the others as they are.
set -e
cd "$(dirname "$0")/.."
described=$(git describe --tags --always --match 'v[0-9]*')
case "$described" in
    v*) version=${described#v} ;;
    *) version=$described ;;
esac
if [ "$1" = npm ] && [ "$version" = "$described" ]; then
    echo "0.0.0-g$version"
elif [ "$1" != debian ]; then
    echo "$version"
elif [ "$version" = "$described" ]; then
    echo "0~g$version"
else
    echo "$version" | sed 's/-\([0-9]*\)-g/+\1.g/'
fi
