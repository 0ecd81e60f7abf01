#!/bin/sh
# make install and make uninstall: copies what make built in BUILD_DIR to
# PREFIX (in DESTDIR, when set), or removes it again. It builds and
# configures nothing, so that "sudo make install" after a "make" of the user
# leaves the build folder to the user.
#
# install: the engine as the command quarn, its manual page, README and
# licence (the build's install rules). Without DESTDIR it also notes the
# folders it made in PREFIX/share/doc/quarn/installed-folders, so that
# uninstall removes them when they are left empty and leaves the ones that
# were there before.
# uninstall: removes those files and says which, then the noted folders
# that are empty; a warning, and status 1, when none of the files is there.
# Usage: [DESTDIR=dir] scripts/install.sh install|uninstall BUILD_DIR PREFIX
set -e
action=$1
build=$2
prefix=$3
root=$DESTDIR$prefix
record=share/doc/quarn/installed-folders

if [ ! -x "$build/engine64" ] || [ ! -f "$build/cmake_install.cmake" ]; then
    echo "make $action: $build/ holds no build: run make first (as yourself, not as root), then make $action" >&2
    exit 1
fi

# The tree of the installation: the build's install rules run into a scratch
# folder. They also write the build's install_manifest.txt, which is kept as
# it was.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
manifest=$build/install_manifest.txt
list_tree() {
    [ ! -e "$manifest" ] || cp -p "$manifest" "$scratch/manifest"
    DESTDIR=$scratch/tree cmake --install "$build" --prefix "$prefix" >/dev/null
    if [ -e "$scratch/manifest" ]; then cp -p "$scratch/manifest" "$manifest"; else rm -f "$manifest"; fi
    # Paths under PREFIX: files, then folders.
    (cd "$scratch/tree$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/files"
    (cd "$scratch/tree$prefix" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/folders"
}

if [ "$action" = install ]; then
    existing=$root
    while [ ! -e "$existing" ]; do existing=$(dirname "$existing"); done
    if [ ! -w "$existing" ]; then
        echo "make install: $existing is not writable for you." >&2
        if [ "$(id -u)" -ne 0 ]; then
            echo "Install as root (sudo make install), or for yourself alone under your home:" >&2
            echo "    make install PREFIX=\$HOME/.local" >&2
            echo "The command is then ~/.local/bin/quarn (Debian's ~/.profile puts ~/.local/bin on" >&2
            echo "the PATH at login once it exists) and man finds its page; make uninstall" >&2
            echo "PREFIX=\$HOME/.local removes it." >&2
        fi
        exit 1
    fi
    list_tree
    # The folders this installation makes, PREFIX and those above it too,
    # added to the ones an earlier installation made.
    made=$scratch/made
    : >"$made"
    if [ -z "$DESTDIR" ] && [ -f "$root/$record" ]; then cp "$root/$record" "$made"; fi
    folder=$root
    while [ "$folder" != "$existing" ]; do
        echo "$folder" >>"$made"
        folder=$(dirname "$folder")
    done
    while read -r folder; do
        [ -d "$root/$folder" ] || echo "$root/$folder" >>"$made"
    done <"$scratch/folders"
    cmake --install "$build" --prefix "$prefix"
    # The manifest belongs to the owner of the build folder, not to root.
    [ "$(id -u)" -ne 0 ] || chown --reference="$build" "$manifest"
    if [ -z "$DESTDIR" ] && [ -s "$made" ]; then
        LC_ALL=C sort -u "$made" >"$root/$record"
        chmod 644 "$root/$record"
    fi
    exit 0
fi

[ "$action" = uninstall ] || { echo "usage: scripts/install.sh install|uninstall BUILD_DIR PREFIX" >&2; exit 2; }
list_tree
echo "$record" >>"$scratch/files"
removed=0
while read -r file; do
    target=$root/$file
    [ -e "$target" ] || [ -L "$target" ] || continue
    if [ ! -w "$(dirname "$target")" ]; then
        echo "make uninstall: $target cannot be removed by you: run it as the user who installed (sudo make uninstall)" >&2
        exit 1
    fi
    [ "$file" != "$record" ] || cp "$target" "$scratch/made"
    rm -f "$target"
    echo "removed $target"
    removed=$((removed + 1))
done <"$scratch/files"
if [ "$removed" -eq 0 ]; then
    echo "make uninstall: warning: nothing of the installation is under $root;" >&2
    echo "give the PREFIX (and DESTDIR) it was installed with: make uninstall PREFIX=..." >&2
    exit 1
fi
# The folders the installation made, deepest first, when they are empty; the
# engine's own documentation folder also after an installation that noted none.
echo "$root/share/doc/quarn" >>"$scratch/made"
LC_ALL=C sort -ru "$scratch/made" | while read -r folder; do
    if [ -d "$folder" ] && rmdir "$folder" 2>/dev/null; then
        echo "removed $folder/"
    fi
done
