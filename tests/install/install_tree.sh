#!/bin/sh
# What "make install DESTDIR=scratch" leaves: installs the build BUILD_DIR
# into a scratch folder under the default prefix and compares the tree, with
# each entry's mode, with the one expected; the installed command must then
# answer uci as the engine does, and the manual page carry its version and
# no control bytes.
# Usage: tests/install/install_tree.sh BUILD_DIR
set -e
build=$1
scratch=$build/install-check
rm -rf "$scratch"
DESTDIR=$scratch cmake --install "$build" --prefix /usr/local >/dev/null

expected="drwxr-xr-x usr
drwxr-xr-x usr/local
drwxr-xr-x usr/local/bin
-rwxr-xr-x usr/local/bin/quarn
drwxr-xr-x usr/local/share
drwxr-xr-x usr/local/share/doc
drwxr-xr-x usr/local/share/doc/quarn
-rw-r--r-- usr/local/share/doc/quarn/LICENSE
-rw-r--r-- usr/local/share/doc/quarn/README.md
drwxr-xr-x usr/local/share/man
drwxr-xr-x usr/local/share/man/man6
-rw-r--r-- usr/local/share/man/man6/quarn.6"
actual=$(cd "$scratch" && find . -mindepth 1 -printf '%M %P\n' | LC_ALL=C sort -k2)
if [ "$actual" != "$expected" ]; then
    echo "installed tree differs from the expected one:"
    printf '%s\n' "$expected" >"$scratch.expected"
    printf '%s\n' "$actual" | diff "$scratch.expected" - || true
    exit 1
fi
cmp -s "$scratch/usr/local/bin/quarn" "$build/engine64" || { echo "bin/quarn is not engine64"; exit 1; }
reply=$(printf 'uci\n' | "$scratch/usr/local/bin/quarn" | tail -n 1)
[ "$reply" = uciok ] || { echo "installed quarn answered uci with: $reply"; exit 1; }
version=$("$scratch/usr/local/bin/quarn" --version)
version=${version#quarn }
sed -n '/^\.TH /p' "$scratch/usr/local/share/man/man6/quarn.6" | grep -qF " \"Quarn $version\" " ||
    { echo "the manual page's title line does not name version $version"; exit 1; }
# A control byte in the page (a form feed where \f was meant) shows as junk.
! LC_ALL=C grep -n '[[:cntrl:]]' "$scratch/usr/local/share/man/man6/quarn.6" ||
    { echo "the manual page holds the control bytes above"; exit 1; }
rm -rf "$scratch"
echo "installed tree as expected"
