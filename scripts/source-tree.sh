#!/bin/sh
# A copy of the source as it is now, for a build without git (the Debian
# package's, a release's source archive): the tracked and the new files (a
# deleted one is skipped), and the version in VERSION, which
# scripts/version.sh reads where there is no .git.
# Usage: scripts/source-tree.sh DIR    (relative to the repository's root)
set -e
cd "$(dirname "$0")/.."
dir=$1
version=$(scripts/version.sh)
mkdir -p "$dir"
git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read --warning=no-failed-read -cf - |
    tar -xf - -C "$dir"
echo "$version" >"$dir/VERSION"
