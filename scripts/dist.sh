#!/bin/sh
# The release archives, from the programs that make, make windows, make arm64
# and make deb have built, into OUT/ with their SHA256SUMS:
#   quarn-VERSION-linux-x86-64.tar.gz   engine64, engine32
#   quarn-VERSION-windows.zip           engine64.exe, engine32.exe
#   quarn-VERSION-linux-arm64.tar.gz    engine-arm64
#   quarn-VERSION-debug.tar.gz          the five programs unstripped, for debuggers
#   quarn-VERSION-source.tar.gz         the source they were built from
#   quarn_DEBVERSION_amd64.deb          the Debian package of build-deb/
# Each archive holds one folder of its own name with the stripped programs
# and the texts for the people of that system: README.txt (from release/:
# what the files are, how to add the engine to the GUIs there, the licence),
# the manual page as troff (quarn.6) and as plain text (manual.txt), and the
# licence; the Windows archive's texts have CR LF line ends and names that end
# in .txt. Each README.txt names the source archive. Order, owners, modes
# (755 for the programs and the source's executable files, 644 for the rest)
# and times are fixed (the time of the last commit), so that every clone
# gives the same bytes; scripts/dist-check.sh checks the archives.
# Usage: scripts/dist.sh OUT
set -e
cd "$(dirname "$0")/.."
out=$1
version=$(scripts/version.sh)
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
page=build/generated/quarn.6  # the manual page with the version on its title line
stage=$out/stage
debug=quarn-$version-debug

# readme ENGINE LICENCE PART...: the parts of release/ one after the other,
# with the version and the names of the engine and the licence put in, and
# the first line, the title, underlined.
readme() {
    engine=$1
    licence=$2
    shift 2
    for part in "$@"; do cat "release/$part.txt"; done |
        sed -e "s|@VERSION@|$version|g" -e "s|@ENGINE@|$engine|g" -e "s|@LICENSE@|$licence|g" |
        awk 'NR == 1 { print; gsub(/./, "="); print; next } { print }'
}

# The manual page as plain ASCII text, one page, not hyphenated.
manual() {
    groff -man -Tascii -P-cbou -rLL=78n -rcR=1 -rHY=0 "$page"
}

crlf() {
    sed 's/$/\r/'
}

# gather NAME STRIP PROGRAM...: the folder NAME with the programs as STRIP
# leaves them, and the unstripped ones in the debug archive's folder
# NAME's system (the part of NAME after the version).
gather() {
    folder=$stage/$1
    symbols=$stage/$debug/${1#quarn-"$version"-}
    strip=$2
    shift 2
    mkdir -p "$folder" "$symbols"
    for program in "$@"; do
        # Stripping a Windows program writes the time into its header, as
        # SOURCE_DATE_EPOCH says: 0, as the linker left it.
        SOURCE_DATE_EPOCH=0 "$strip" -o "$folder/$(basename "$program")" "$program"
        cp "$program" "$symbols/"
    done
    cp "$page" "$folder/"
}

# fix FOLDER: the modes, whatever the umask left, and the times of everything.
fix() {
    find "$stage/$1" -type d -exec chmod 755 {} +
    find "$stage/$1" -type f -perm -u+x -exec chmod 755 {} +
    find "$stage/$1" -type f ! -perm -u+x -exec chmod 644 {} +
    find "$stage/$1" -exec touch -h -d "@$epoch" {} +
}

tar_gz() {
    tar -C "$stage" --sort=name --format=gnu --owner=0 --group=0 --numeric-owner --mtime="@$epoch" \
        -cf - "$1" | gzip -9 -n >"$out/$1.tar.gz"
}

rm -rf "$out"
mkdir -p "$out"
linux=quarn-$version-linux-x86-64
windows=quarn-$version-windows
arm=quarn-$version-linux-arm64
source=quarn-$version-source

gather "$linux" strip build/engine64 build/engine32
readme engine64 LICENSE linux-x86-64 linux-guis licence >"$stage/$linux/README.txt"
manual >"$stage/$linux/manual.txt"
cp LICENSE "$stage/$linux/"

gather "$arm" aarch64-linux-gnu-strip build-arm64/engine-arm64
readme engine-arm64 LICENSE linux-arm64 linux-guis licence >"$stage/$arm/README.txt"
manual >"$stage/$arm/manual.txt"
cp LICENSE "$stage/$arm/"

gather "$windows" x86_64-w64-mingw32-strip build-windows/engine64.exe
gather "$windows" i686-w64-mingw32-strip build-windows/engine32.exe
readme engine64.exe LICENSE.txt windows licence | crlf >"$stage/$windows/README.txt"
manual | crlf >"$stage/$windows/manual.txt"
crlf <LICENSE >"$stage/$windows/LICENSE.txt"

readme "" LICENSE debug licence >"$stage/$debug/README.txt"
cp LICENSE "$stage/$debug/"
scripts/source-tree.sh "$stage/$source"
for folder in "$linux" "$arm" "$windows" "$debug" "$source"; do fix "$folder"; done

# The stripped Linux programs are the ones tested here once more.
scripts/engine-check.sh "$stage/$linux/engine64"
scripts/engine-check.sh "$stage/$linux/engine32"

tar_gz "$linux"
tar_gz "$arm"
tar_gz "$debug"
tar_gz "$source"
# zip keeps local times: in UTC they are the commit's. -X leaves out owners
# and the extra time fields, -D the folder entries.
(cd "$stage" && find "$windows" -type f | LC_ALL=C sort | TZ=UTC zip -q -9 -X -D "../$windows.zip" -@)
cp build-deb/quarn_*_amd64.deb "$out/"
rm -rf "$stage"
(cd "$out" && LC_ALL=C sha256sum -- *.tar.gz *.zip *.deb >SHA256SUMS)
scripts/dist-check.sh "$out"
ls -l "$out"
