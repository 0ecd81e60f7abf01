#!/bin/sh
# The Linux x86 archive's programs on an old Debian, as its users meet them:
# debootstraps the oldest suite that the Debian mirror of the system's apt
# sources still serves (minbase; or SUITE), once for amd64 and once for
# i386, unpacks the archive in each, and has a plain user run engine64 in the
# amd64 root and engine32 in the i386 root through scripts/engine-check.sh
# (the bench signature at depth 5, a UCI handshake, a search). Both programs
# also run in an empty root that holds nothing but the program: no C
# library, no loader, no file of any system. For comparison, the Debian
# package's engine, linked to this system's C library, is started in the old
# root too; its failure there is expected and only shown.
# Usage, as root: scripts/old-root-test.sh [ARCHIVE] [SUITE]
#   ARCHIVE  default dist/quarn-*-linux-x86-64.tar.gz, from make dist
#   MIRROR=URL  another Debian mirror; KEEP=1 keeps the roots.
# Not in CI: it needs root and takes a few minutes.
set -e
repo=$(cd "$(dirname "$0")/.." && pwd)
archive=${1:-$(ls "$repo"/dist/quarn-*-linux-x86-64.tar.gz)}
"$repo/scripts/install-deps.sh" fresh-root
mirror=${MIRROR:-$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
         grep -o -m 1 'https\?://[^ ]*/debian/\?\( \|$\)' | tr -d ' ')}
mirror=${mirror%/}
suite=$2
if [ -z "$suite" ]; then
    # Older ones need the vsyscall page, which kernels of today leave out.
    for candidate in jessie stretch buster bullseye bookworm; do
        if wget -q --spider "$mirror/dists/$candidate/Release"; then
            suite=$candidate
            break
        fi
        echo "== $mirror no longer serves $candidate"
    done
fi
work=$(mktemp -d /var/tmp/quarn-old-root.XXXXXX)
chmod 755 "$work"
cleanup() {
    [ "${KEEP:-}" ] || rm -rf --one-file-system "$work"
}
trap cleanup EXIT
failed=0

tar -xzf "$archive" -C "$work"
programs=$(ls -d "$work"/quarn-*-linux-x86-64)

# wrapper NAME ROOT PROGRAM: $work/NAME runs PROGRAM (a path inside ROOT) in
# ROOT as the user nobody, for engine-check.sh.
wrapper() {
    printf '#!/bin/sh\nexec chroot --userspec=65534:65534 "%s" "%s" "$@"\n' "$2" "$3" >"$work/$1"
    chmod 755 "$work/$1"
}

check() {
    echo "== $1"
    "$repo/scripts/engine-check.sh" "$2" || failed=1
}

# The empty root: the program alone.
for program in engine64 engine32; do
    mkdir -p "$work/empty-$program"
    cp "$programs/$program" "$work/empty-$program/"
    wrapper "empty-$program.sh" "$work/empty-$program" "/$program"
    check "$program in an empty root ($(find "$work/empty-$program" | wc -l) paths)" "$work/empty-$program.sh"
done

# The old Debian roots.
for arch in amd64 i386; do
    root=$work/$suite-$arch
    program=engine64
    [ "$arch" = i386 ] && program=engine32
    echo "== debootstrap --arch=$arch $suite from $mirror"
    debootstrap --arch="$arch" --variant=minbase "$suite" "$root" "$mirror" >"$root.log" 2>&1 ||
        { tail -n 20 "$root.log"; exit 1; }
    mkdir -p "$root/opt/quarn"
    cp "$programs/$program" "$root/opt/quarn/"
    libc=$(chroot "$root" sh -c 'for c in /lib/*/libc.so.6 /lib/libc.so.6; do [ -x "$c" ] && exec "$c"; done' | head -n 1)
    echo "   $(grep PRETTY_NAME "$root/etc/os-release" | cut -d'"' -f2), $(chroot "$root" dpkg --print-architecture), $libc"
    echo "   its ldd on /opt/quarn/$program: $(chroot "$root" ldd "/opt/quarn/$program" 2>&1 | head -n 1 | sed 's/^[[:space:]]*//')"
    wrapper "$suite-$arch.sh" "$root" "/opt/quarn/$program"
    check "$program in $suite ($arch), as the user nobody" "$work/$suite-$arch.sh"
done

# For comparison: an engine linked to this system's C library in the same root.
deb=$(ls "$repo"/dist/quarn_*_amd64.deb "$repo"/build-deb/quarn_*_amd64.deb 2>/dev/null | head -n 1)
if [ -n "$deb" ]; then
    dpkg-deb -x "$deb" "$work/package"
    cp "$work/package/usr/games/quarn" "$work/$suite-amd64/opt/quarn/quarn-linked"
    echo "== for comparison, the Debian package's engine in $suite (amd64), linked to this system's C library:"
    echo "   $(echo uci | chroot "$work/$suite-amd64" /opt/quarn/quarn-linked 2>&1 | head -n 1)"
fi

if [ "$failed" -eq 0 ]; then
    echo "PASS: engine64 and engine32 of $(basename "$archive") run in an empty root and in Debian $suite ($mirror)"
else
    echo "FAIL: a check failed above"
fi
exit "$failed"
