#!/bin/sh
# The engine's version, from git: the highest release tag among the commit's
# ancestors, the number of commits since it, and the commit. Every form sorts
# a later commit after an earlier one, a candidate before its release, and a
# modified tree after its commit, in dpkg, in npm's semver and in sort -V:
#
#   tag v1.2.0 on the commit              1.2.0
#   3 commits after it                    1.2.1~dev.3.gHASH   (below 1.2.1 and its candidates)
#   tag v1.3.0-rc1 on the commit          1.3.0~rc1           (below 1.3.0)
#   2 commits after it                    1.3.0~rc1.2.gHASH   (below 1.3.0~rc2)
#   no tag, N commits in all              0.0.0~dev.N.gHASH   (below every release)
#   a modified tree, or new files         as the commits after it (0 of them too), then .dirty
#
# That form is the Debian version (a native one: no "-") and the one of the
# archives' names; "~" sorts before the end of a version in dpkg and sort -V.
# With "npm" the same as a semantic version: ~ becomes -, rcN rc.N so that
# rc.10 sorts after rc.9 (1.3.0-rc.1.2.gHASH). A tag of the form vDIGIT...
# that is not vX.Y.Z or vX.Y.Z-rcN is refused: it would not sort.
# A copy of the tree without git (the Debian package's build) has its
# version in the file VERSION, which scripts/deb.sh writes.
# Usage: scripts/version.sh [debian|npm]
set -e
cd "$(dirname "$0")/.."

to_npm() {
    sed -e 's/~rc\([0-9]*\)/-rc.\1/' -e 's/~/-/'
}
emit() {
    if [ "$form" = npm ]; then echo "$1" | to_npm; else echo "$1"; fi
}
form=$1
case "$form" in
    "" | debian | npm) ;;
    *) echo "usage: scripts/version.sh [debian|npm]" >&2; exit 2 ;;
esac

if [ ! -e .git ]; then
    if [ -f VERSION ]; then
        emit "$(cat VERSION)"
    else
        echo "scripts/version.sh: no git history and no VERSION file here: the version is unknown" >&2
        emit 0.0.0~unknown
    fi
    exit 0
fi

# The tree is read as it is also where another user owns it (root building a
# user's clone), which git otherwise refuses.
git() {
    command git -c safe.directory="$PWD" "$@"
}
number='(0|[1-9][0-9]{0,8})'
release="v$number\\.$number\\.$number"
# The version tags among HEAD's ancestors, each as "X Y Z KIND RC TAG", where
# KIND 0 is a candidate and 1 a release, so that sort -n puts the highest last.
tags=$(git tag --merged HEAD --list 'v[0-9]*')
keys=""
for tag in $tags; do
    if echo "$tag" | grep -Eqx "$release"; then
        keys="$keys$(echo "$tag" | sed 's/^v\([0-9]*\)\.\([0-9]*\)\.\([0-9]*\)$/\1 \2 \3 1 0/') $tag
"
    elif echo "$tag" | grep -Eqx "$release-rc$number"; then
        keys="$keys$(echo "$tag" | sed 's/^v\([0-9]*\)\.\([0-9]*\)\.\([0-9]*\)-rc\([0-9]*\)$/\1 \2 \3 0 \4/') $tag
"
    else
        echo "scripts/version.sh: tag $tag is not a release tag: a release is vX.Y.Z, a candidate vX.Y.Z-rcN (numbers without leading zeros); delete it (git tag -d $tag) and tag the commit again" >&2
        exit 1
    fi
done
best=$(printf '%s' "$keys" | sort -n -k1,1 -k2,2 -k3,3 -k4,4 -k5,5 | tail -n 1)

hash=$(git rev-parse HEAD | cut -c1-7)
dirty=""
[ -z "$(git --no-optional-locks status --porcelain)" ] || dirty=.dirty
if [ -z "$best" ]; then
    version="0.0.0~dev.$(git rev-list --count HEAD).g$hash$dirty"
else
    set -- $best
    since=$(git rev-list --count "$6..HEAD")
    if [ "$4" = 1 ]; then
        version="$1.$2.$3"
        [ "$since" = 0 ] && [ -z "$dirty" ] || version="$1.$2.$(($3 + 1))~dev.$since.g$hash$dirty"
    else
        version="$1.$2.$3~rc$5"
        [ "$since" = 0 ] && [ -z "$dirty" ] || version="$version.$since.g$hash$dirty"
    fi
fi
emit "$version"
