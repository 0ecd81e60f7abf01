#!/bin/sh
# Installs the Debian packages that building and testing need, when they are
# missing. As root it installs them; otherwise it names them and fails.
# Usage: scripts/install-deps.sh [test|fuzz|valgrind|cross|deb|dist|fresh-root|wasm]
# (what the fuzzer, the memcheck run, the Windows and ARM builds and their
# emulators, the Debian package, the release archives, the package's test in
# a fresh Debian root, or the WebAssembly build with its tests in Node and
# chromium and firefox-esr need besides; test: what make test needs besides the build)
set -e

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# The 32-bit build. Debian's g++-multilib adds to g++-12-multilib only the
# /usr/include/asm link, and it conflicts with the ARM cross compiler; beside
# that compiler the i386 kernel headers give -m32 its asm/ instead.
multilib="g++-multilib"
if [ "$1" = cross ] || [ "$1" = dist ] || installed gcc-12-aarch64-linux-gnu; then
    multilib="g++-12-multilib linux-libc-dev:i386"
fi

packages="cmake make g++ $multilib libgtest-dev"
# The win32 thread model needs no threading DLL; wine32 runs engine32.exe.
cross="g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-win32 g++-aarch64-linux-gnu qemu-user wine wine64 wine32:i386"
# man-db checks the manual page, as lintian does.
deb="dpkg-dev debhelper fakeroot lintian man-db"
case "$1" in
    # The version test: throwaway repositories, and npm's semver library;
    # the book tests: Debian's Polyglot opening book.
    test) packages="$packages git node-semver gnuchess-book"
          command -v node >/dev/null || packages="$packages nodejs" ;;
    fuzz) packages="$packages clang libclang-rt-dev" ;;
    valgrind) packages="$packages valgrind" ;;
    cross) packages="$packages $cross" ;;
    deb) packages="$packages $deb" ;;
    dist) packages="$packages $cross $deb zip unzip git" ;;
    fresh-root) packages="$packages debootstrap" ;;
    # A node and npm of another source than Debian's serve as well; the
    # page's opening book is cut from Debian's gnuchess-book.
    wasm) packages="$packages emscripten gnuchess-book chromium firefox-esr"
          command -v node >/dev/null || packages="$packages nodejs"
          command -v npm >/dev/null || packages="$packages npm" ;;
esac

missing=""
for package in $packages; do
    installed "$package" || missing="$missing $package"
done
[ -z "$missing" ] && exit 0
# wine32 and the i386 kernel headers come from the i386 architecture.
need_i386=""
case "$missing" in
    *:i386*) dpkg --print-foreign-architectures | grep -qx i386 || need_i386=yes ;;
esac

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing Debian packages:$missing"
    export DEBIAN_FRONTEND=noninteractive
    [ "$need_i386" ] && dpkg --add-architecture i386
    apt-get -o DPkg::Lock::Timeout=900 update -qq
    # shellcheck disable=SC2086
    apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends $missing
else
    echo "Missing Debian packages:$missing"
    [ "$need_i386" ] && echo "First add the i386 architecture:  sudo dpkg --add-architecture i386 && sudo apt-get update"
    echo "Install them with:  sudo apt-get install$missing"
    exit 1
fi
