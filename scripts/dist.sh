#!/bin/sh
# The release archives, from the programs that make, make windows, make arm64
# and make deb have built, into OUT/ with their SHA256SUMS:
#   quarn-VERSION-linux-x86-64.tar.gz   engine64, engine32
#   quarn-VERSION-windows.zip           engine64.exe, engine32.exe
#   quarn-VERSION-linux-arm64.tar.gz    engine-arm64
#   quarn_DEBVERSION_amd64.deb          the Debian package of build-deb/
# Each archive holds one folder of its own name with the programs, README.md,
# LICENSE and quarn.6. Order, owners, modes and times are fixed (the time of
# the last commit), so that every clone gives the same bytes.
# Usage: scripts/dist.sh OUT
set -e
cd "$(dirname "$0")/.."
out=$1
version=$(scripts/version.sh)
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
stage=$out/stage

# gather NAME PROGRAM...: the folder NAME with the programs and the documents.
gather() {
    folder=$stage/$1
    shift
    mkdir -p "$folder"
    cp "$@" "$folder/"
    chmod 755 "$folder" "$folder"/*
    cp README.md LICENSE man/quarn.6 "$folder/"
    chmod 644 "$folder/README.md" "$folder/LICENSE" "$folder/quarn.6"
    find "$folder" -exec touch -h -d "@$epoch" {} +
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
gather "$linux" build/engine64 build/engine32
gather "$windows" build-windows/engine64.exe build-windows/engine32.exe
gather "$arm" build-arm64/engine-arm64
tar_gz "$linux"
tar_gz "$arm"
# zip keeps local times: in UTC they are the commit's. -X leaves out owners
# and the extra time fields, -D the folder entries.
(cd "$stage" && find "$windows" -type f | LC_ALL=C sort | TZ=UTC zip -q -9 -X -D "../$windows.zip" -@)
cp build-deb/quarn_*_amd64.deb "$out/"
rm -rf "$stage"
(cd "$out" && LC_ALL=C sha256sum -- *.tar.gz *.zip *.deb >SHA256SUMS)
ls -l "$out"
