#!/bin/sh
# The Debian package in a fresh Debian root, as a new user meets it:
# debootstraps bookworm (minbase) from the system's Debian mirror, installs
# the package there with apt and nothing else, lets a plain user play a
# search with the quarn command, then removes and purges the package and
# compares the root's files with those before the installation.
# Usage, as root: scripts/deb-fresh-root.sh [PACKAGE.deb]
#   (default build-deb/quarn_*_amd64.deb, from make deb). Not in CI: it
#   needs root and takes about a minute. KEEP=1 keeps the root.
set -e
repo=$(cd "$(dirname "$0")/.." && pwd)
deb=${1:-$(ls "$repo"/build-deb/quarn_*_amd64.deb)}
"$repo/scripts/install-deps.sh" fresh-root
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
         grep -o -m 1 'https\?://[^ ]*/debian/\?\( \|$\)' | tr -d ' ')
root=$(mktemp -d /var/tmp/quarn-root.XXXXXX)
chmod 755 "$root"
cleanup() {
    umount "$root/dev/pts" "$root/proc" 2>/dev/null || true
    [ "${KEEP:-}" ] || rm -rf --one-file-system "$root"
}
trap cleanup EXIT

echo "== debootstrap bookworm from $mirror into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
    { tail -n 20 "$root.log"; exit 1; }
rm -f "$root.log"
mount -t proc proc "$root/proc"
mount -t devpts devpts "$root/dev/pts"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 "$@"; }
in_root useradd --create-home player
cp "$deb" "$root/tmp/"

# Everything but what apt and dpkg keep of their own doings.
files() {
    in_root find / -xdev \( -path /proc -o -path /tmp -o -path /var/log -o -path /var/cache/apt \
        -o -path /var/cache/debconf -o -path /var/lib/apt -o -path /var/lib/dpkg \) -prune -o -print | LC_ALL=C sort
}
files >"$root/tmp/before"

# install: apt installs the package and nothing else.
install() {
    echo "== apt install ./$(basename "$deb")"
    in_root sh -c "cd /tmp && apt install -y ./$(basename "$deb")" >"$root/tmp/install.log" 2>&1
    grep -E 'newly installed|^Setting up' "$root/tmp/install.log"
    grep -q '^0 upgraded, 1 newly installed' "$root/tmp/install.log" ||
        { echo "FAIL: apt installed more than the package"; cat "$root/tmp/install.log"; exit 1; }
}

# uninstall STEP: apt remove or purge, after which the root's files are as
# they were and dpkg knows no more of the package.
uninstall() {
    echo "== apt $1 quarn"
    in_root apt-get "$1" -y quarn >"$root/tmp/$1.log"
    grep -E 'newly installed|to remove|^Removing|^Purging' "$root/tmp/$1.log"
    files >"$root/tmp/after-$1"
    if ! diff "$root/tmp/before" "$root/tmp/after-$1"; then
        echo "FAIL: apt $1 left the root different"
        exit 1
    fi
    in_root dpkg -s quarn >/dev/null 2>&1 && { echo "FAIL: dpkg still knows quarn"; exit 1; }
    echo "   files of the root as before the installation ($(wc -l <"$root/tmp/before") paths), dpkg knows no quarn"
}

install
in_root dpkg -L quarn
printf '%s\n' "== as a user: printf 'uci\nposition startpos\ngo depth 6\n' | quarn"
in_root su - player -c "command -v quarn && printf 'uci\nposition startpos\ngo depth 6\n' | quarn" |
    tee "$root/tmp/play" | grep -E '^/|^id name|^uciok'
grep ' depth 6 .* pv ' "$root/tmp/play" | tail -n 1
grep '^bestmove' "$root/tmp/play"
grep -q '^bestmove [a-h][1-8][a-h][1-8]' "$root/tmp/play" || { echo "FAIL: no bestmove"; exit 1; }
uninstall remove
install
uninstall purge
echo "PASS: installed alone, played, removed and purged without a trace"
