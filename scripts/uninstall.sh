#!/bin/sh
# Removes what "make install" put under PREFIX (in DESTDIR, when set): the
# files that the same installation leaves in a scratch folder, and the
# engine's own documentation folder.
# Usage: [DESTDIR=dir] scripts/uninstall.sh BUILD_DIR PREFIX
set -e
build=$1
prefix=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
DESTDIR=$scratch cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$scratch" && find . ! -type d) | while read -r file; do
    target="${DESTDIR}${file#.}"
    if [ -e "$target" ]; then
        echo "-- Removing: $target"
        rm -f "$target"
    fi
done
rmdir "${DESTDIR}$prefix/share/doc/quarn" 2>/dev/null || true
