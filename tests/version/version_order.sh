#!/bin/sh
# The versions of scripts/version.sh in a throwaway repository, step by step
# through commits, tags, candidates, a merge and modified trees: each step's
# version is the one expected, and every form sorts each step after the one
# before it: the Debian form by dpkg --compare-versions, the npm form by
# npm's semver library, the archives' names by sort -V. Tags that are not
# vX.Y.Z or vX.Y.Z-rcN are refused. Last, the engine of BUILD_DIR must
# print the version of this tree (or VERSION, when the build was given one).
# Needs git, dpkg, node and the semver library of npm (Debian's node-semver,
# which "scripts/install-deps.sh test" installs).
# Usage: tests/version/version_order.sh BUILD_DIR [VERSION]
set -e
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
given=$2

semver_check() {
    NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH} node -e "$1" "$2"
}
for tool in git dpkg node; do
    command -v $tool >/dev/null || { echo "FAIL: $tool is missing: run scripts/install-deps.sh test"; exit 1; }
done
semver_check 'require("semver")' 2>/dev/null || {
    echo "FAIL: node cannot load npm's semver library: run scripts/install-deps.sh test (Debian's node-semver)"
    exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The repository's own git settings only, and a fixed author.
export HOME="$scratch" GIT_CONFIG_NOSYSTEM=1 GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@example.org
export GIT_COMMITTER_NAME=test GIT_COMMITTER_EMAIL=test@example.org
repo=$scratch/repo
mkdir -p "$repo/scripts"
cp "$source_dir/scripts/version.sh" "$repo/scripts/"
cd "$repo"
git init -q -b main
git add scripts
git commit -q -m start
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Each step: what is done, then the Debian form expected (H stands for the
# commit's hash). The steps are in the order in which they happen.
steps="commit      0.0.0~dev.2.gH
modify      0.0.0~dev.2.gH.dirty
commit      0.0.0~dev.3.gH
add-file    0.0.0~dev.3.gH.dirty
commit      0.0.0~dev.4.gH
commits-5   0.0.0~dev.9.gH
commit      0.0.0~dev.10.gH
tag-v0.1.0  0.1.0
modify      0.1.1~dev.0.gH.dirty
commit      0.1.1~dev.1.gH
commit      0.1.1~dev.2.gH
tag-v0.2.0-rc1  0.2.0~rc1
modify      0.2.0~rc1.0.gH.dirty
commit      0.2.0~rc1.1.gH
tag-v0.2.0-rc2  0.2.0~rc2
commit      0.2.0~rc2.1.gH
tag-v0.2.0-rc9  0.2.0~rc9
commit      0.2.0~rc9.1.gH
tag-v0.2.0-rc10 0.2.0~rc10
tag-v0.2.0  0.2.0
commit      0.2.1~dev.1.gH
merge-v0.1.5 0.2.1~dev.3.gH
commit      0.2.1~dev.4.gH
tag-v1.0.0-rc1,v1.0.0  1.0.0
commit      1.0.1~dev.1.gH
tag-v10.0.0 10.0.0
commit      10.0.1~dev.1.gH"

n=0
debian_list=$scratch/debian
: >"$debian_list"
echo "$steps" | while read -r step expected; do
    n=$((n + 1))
    case "$step" in
        commit) echo "$n" >>file && git add file && git commit -q -m "step $n" ;;
        commits-*) for i in $(seq "${step#commits-}"); do git commit -q --allow-empty -m "step $n.$i"; done ;;
        modify) echo "$n" >>file ;;
        add-file) echo new >"new-$n" ;;
        tag-*) for tag in $(echo "${step#tag-}" | tr , ' '); do git tag -a -m "$tag" "$tag"; done ;;
        # A maintenance branch from v0.1.0 with a release of its own,
        # merged: the lower tag nearer the commit does not lower the version.
        merge-*)
            git checkout -q -b maintenance v0.1.0
            git commit -q --allow-empty -m fix
            git tag "${step#merge-}"
            git checkout -q main
            git merge -q --no-ff -m merge maintenance ;;
    esac
    hash=$(git rev-parse HEAD | cut -c1-7)
    want=$(echo "$expected" | sed "s/gH/g$hash/")
    got=$(scripts/version.sh debian)
    [ "$got" = "$want" ] || echo "FAIL: after step $n ($step): version $got, expected $want"
    [ "$(scripts/version.sh)" = "$got" ] || echo "FAIL: after step $n: the archives' form differs from the Debian one"
    echo "$got $(scripts/version.sh npm)" >>"$debian_list"
    # A modified tree is put back as it was committed.
    git reset -q --hard
    git clean -q -fd
done >"$scratch/out"
cat "$scratch/out"
failures=$((failures + $(grep -c FAIL "$scratch/out" || true)))

# The order of every form, step after step. The versions of the current
# scheme's first steps also sort after the old 0~gHASH of every commit
# without a tag, so that the packages upgrade them.
previous="0~gfffffff"
while read -r debian npm; do
    dpkg --validate-version "$debian" 2>/dev/null || fail "$debian is no Debian version"
    case "$debian" in *-*) fail "$debian has a -, which a native package's version may not" ;; esac
    dpkg --compare-versions "$previous" lt "$debian" || fail "dpkg sorts $debian below $previous"
    previous=$debian
done <"$debian_list"
semver_check '
    const semver = require("semver");
    const versions = require("fs").readFileSync(process.argv[1], "utf8").trim().split("\n").map(line => line.split(" ")[1]);
    let bad = 0;
    versions.forEach((version, i) => {
        if (semver.valid(version) !== version) { console.log("FAIL: " + version + " is no semantic version"); bad++; }
        else if (i > 0 && !semver.lt(versions[i - 1], version)) { console.log("FAIL: semver sorts " + version + " below " + versions[i - 1]); bad++; }
    });
    process.exit(bad ? 1 : 0);
' "$debian_list" || failures=$((failures + 1))
for suffix in -linux-x86-64.tar.gz -linux-arm64.tar.gz -windows.zip; do
    awk -v s="$suffix" '{ print "quarn-" $1 s }' "$debian_list" >"$scratch/names"
    sort -r "$scratch/names" | sort -V | cmp -s - "$scratch/names" || {
        fail "sort -V lists the archives *$suffix in another order:"
        sort -r "$scratch/names" | sort -V | diff "$scratch/names" - || true
    }
done

# Tags that look like versions but are none are refused, with the tag named
# and the forms that are expected; tags of other names are passed over.
git checkout -q main
for tag in v2.0 v2 v1.0.0.1 v01.0.0 v1.02.0 v1.0.0-beta1 v1.0.0-rc v1.0.0-rc01 v1.0.0-RC1 v1.0.0-rc1.1 v1.0.0+build1 v1.0.0-; do
    git tag "$tag"
    for form in debian npm; do
        if scripts/version.sh $form >"$scratch/stdout" 2>"$scratch/stderr"; then
            fail "tag $tag accepted: $(cat "$scratch/stdout")"
        elif ! grep -q "tag $tag is not a release tag.*vX.Y.Z" "$scratch/stderr"; then
            fail "tag $tag refused without saying so: $(cat "$scratch/stderr")"
        fi
    done
    git tag -d "$tag" >/dev/null
done
git tag -a -m old v0.0.9-beta HEAD~3
scripts/version.sh >/dev/null 2>&1 && fail "a bad tag among the ancestors was accepted"
git tag -d v0.0.9-beta >/dev/null
git tag release-2 && git tag latest
[ "$(scripts/version.sh)" = "10.0.1~dev.1.g$(git rev-parse HEAD | cut -c1-7)" ] || fail "tags of other names changed the version: $(scripts/version.sh)"

# A copy without git, as the Debian package is built, reads VERSION.
mkdir -p "$scratch/copy/scripts"
cp scripts/version.sh "$scratch/copy/scripts/"
echo 1.3.0~rc2.4.gabcdef1 >"$scratch/copy/VERSION"
[ "$("$scratch/copy/scripts/version.sh")" = 1.3.0~rc2.4.gabcdef1 ] || fail "the copy's VERSION was not read"
[ "$("$scratch/copy/scripts/version.sh" npm)" = 1.3.0-rc.2.4.gabcdef1 ] || fail "the copy's npm form is wrong"

# The engine built from this tree says this tree's version.
cd "$source_dir"
[ -n "$given" ] || given=$(scripts/version.sh)
printed=$("$build/engine64" --version)
[ "$printed" = "quarn $given" ] || fail "engine64 --version printed \"$printed\", not \"quarn $given\""

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "versions in order, $(wc -l <"$debian_list") steps (Debian and archives, npm):"
cat "$debian_list"
