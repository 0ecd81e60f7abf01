#!/bin/sh
# Installs the Debian packages that building and testing need, when they are
# missing. As root it installs them; otherwise it names them and fails.
# Usage: scripts/install-deps.sh [fuzz|valgrind]   (what the fuzzer or the
# memcheck run needs besides)
set -e

packages="cmake make g++ g++-multilib libgtest-dev"
case "$1" in
    fuzz) packages="$packages clang libclang-rt-dev" ;;
    valgrind) packages="$packages valgrind" ;;
esac

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing Debian packages:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing
else
    echo "Missing Debian packages:$missing"
    echo "Install them with:  sudo apt-get install$missing"
    exit 1
fi
