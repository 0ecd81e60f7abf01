#!/bin/sh
# What make install and make uninstall do with a build: install copies and
# builds nothing (no file of the build changes but CMake's install
# manifest), refuses without a build and, for a user who cannot write to
# PREFIX, names PREFIX=$HOME/.local; uninstall says what it removed, removes
# the folders the installation made and no other, and warns when nothing of
# it is there.
# Usage: tests/install/make_install.sh BUILD_DIR
set -e
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
run_make() {
    make -s -C "$source_dir" BUILD="$build" "$@" >"$scratch/out" 2>&1
}
tree() {
    (cd "$1" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
}
files="bin/quarn share/doc/quarn/LICENSE share/doc/quarn/README.md share/man/man6/quarn.6"

# Into a PREFIX that does not exist, and out again: nothing is left.
touch "$scratch/before"
sleep 1
run_make install PREFIX="$scratch/opt/x" || fail "install: $(cat "$scratch/out")"
for file in $files; do
    [ -f "$scratch/opt/x/$file" ] || fail "install left no $file"
done
# Of the files CTest and the other tests write there (make-exe builds in
# exe-check/ meanwhile), none is of the build.
built() {
    (cd "$build" && find . -newer "$scratch/before" ! -type d |
        grep -Ev '^\./(install_manifest\.txt$|install-check/|exe-check/|Testing/)' || true)
}
changed=$(built)
[ -z "$changed" ] || fail "install changed the build: $changed"
run_make install PREFIX="$scratch/opt/x" || fail "a second install: $(cat "$scratch/out")"
run_make uninstall PREFIX="$scratch/opt/x" || fail "uninstall: $(cat "$scratch/out")"
for file in $files; do
    grep -qx "removed $scratch/opt/x/$file" "$scratch/out" || fail "uninstall did not say it removed $file"
done
[ ! -e "$scratch/opt" ] || fail "uninstall left folders it made: $(tree "$scratch/opt")"
if run_make uninstall PREFIX="$scratch/opt/x"; then fail "uninstall of nothing succeeded"; fi
grep -q "warning: nothing of the installation is under $scratch/opt/x" "$scratch/out" ||
    fail "uninstall of nothing gave no warning: $(cat "$scratch/out")"

# Into a PREFIX with some of the folders there already: those stay.
mkdir -p "$scratch/usr/local/bin" "$scratch/usr/local/share/man"
run_make install PREFIX="$scratch/usr/local" || fail "install: $(cat "$scratch/out")"
run_make uninstall PREFIX="$scratch/usr/local" || fail "uninstall: $(cat "$scratch/out")"
[ "$(tree "$scratch/usr")" = "local local/bin local/share local/share/man " ] ||
    fail "uninstall left other folders than those it found: $(tree "$scratch/usr")"

# Staged for a package, the tree holds the installation alone.
run_make install DESTDIR="$scratch/stage" PREFIX=/usr || fail "staged install: $(cat "$scratch/out")"
[ "$(tree "$scratch/stage/usr")" = "bin bin/quarn share share/doc share/doc/quarn share/doc/quarn/LICENSE share/doc/quarn/README.md share/man share/man/man6 share/man/man6/quarn.6 " ] ||
    fail "the staged tree holds more: $(tree "$scratch/stage/usr")"

# Without a build, nothing is installed.
if run_make install BUILD="$scratch/none" PREFIX="$scratch/p"; then fail "install without a build succeeded"; fi
grep -q "run make first" "$scratch/out" || fail "install without a build did not say to run make: $(cat "$scratch/out")"
[ ! -e "$scratch/p" ] || fail "install without a build made $scratch/p"

# A user who cannot write to the default PREFIX is told of PREFIX=$HOME/.local,
# and the build stays as it was. As root the user is nobody, with the Makefile
# and the build copied where nobody can read them, the build as its own.
as_user=""
[ "$(id -u)" -ne 0 ] || as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"
if [ -n "$as_user" ] || [ ! -w /usr/local ]; then
    chmod 755 "$scratch"
    mkdir -p "$scratch/src/scripts" "$scratch/build"
    cp "$source_dir/Makefile" "$scratch/src/"
    cp "$source_dir/scripts/install.sh" "$scratch/src/scripts/"
    cp "$build/engine64" "$build/cmake_install.cmake" "$scratch/build/"
    [ -z "$as_user" ] || chown -R nobody:nogroup "$scratch/build"
    touch "$scratch/before"
    sleep 1
    if (cd / && $as_user make -s -C "$scratch/src" BUILD="$scratch/build" install) >"$scratch/out" 2>&1; then
        fail "a user's install into /usr/local succeeded"
    fi
    grep -qF 'make install PREFIX=$HOME/.local' "$scratch/out" || fail "no hint of PREFIX=\$HOME/.local: $(cat "$scratch/out")"
    changed=$(find "$scratch/build" -newer "$scratch/before")
    [ -z "$changed" ] || fail "a refused install changed the build: $changed"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "make install and make uninstall as expected"
