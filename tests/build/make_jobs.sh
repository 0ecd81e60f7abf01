#!/bin/sh
# The jobs of make EXE=NAME's build: a caller's -jN reaches the build's own
# make through make's jobserver, and make alone (or JOBS=N) gives it a -j of
# its own. A stand-in cmake on PATH runs make on a probe instead of building,
# as cmake's makefiles would, and the probe writes the jobs make gave it;
# make's own warnings (a -j forced in the submake, a jobserver out of reach)
# fail the check too.
# Usage: tests/build/make_jobs.sh SCRATCH_DIR
set -e
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$1
rm -rf "$scratch"
mkdir -p "$scratch/bin"
cat >"$scratch/probe.mk" <<'EOF'
probe:
	@echo "$(filter -j%,$(MAKEFLAGS))" >"$(OUT)"
EOF
cat >"$scratch/bin/cmake" <<EOF
#!/bin/sh
[ "\$1" = --build ] || exit 0
mkdir -p "\$2" && : >"\$2/engine64"
shift 2
jobs=
while [ \$# -gt 0 ]; do
    case \$1 in
        --target) shift ;;
        *) jobs="\$jobs \$1" ;;
    esac
    shift
done
exec make -f "$scratch/probe.mk" OUT="$scratch/jobs" \$jobs
EOF
chmod +x "$scratch/bin/cmake"

failed=0
# check ARGUMENTS EXPECTED: make EXE=... ARGUMENTS leaves the probe EXPECTED.
check() {
    rm -f "$scratch/jobs"
    # Outside any make of the caller's: its MAKEFLAGS would count as ours.
    env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL PATH="$scratch/bin:$PATH" \
        make -C "$source_dir" EXE="$scratch/engine" EXE_BUILD="$scratch/tree" CXX=c++ $1 >"$scratch/log" 2>&1 || true
    got=$(cat "$scratch/jobs" 2>/dev/null || echo "no build")
    if [ "$got" = "$2" ] && ! grep -q 'warning: .*jobserver' "$scratch/log"; then
        echo "PASS make EXE=NAME $1: the build's make has $got"
    else
        echo "FAIL make EXE=NAME $1: the build's make has \"$got\", not \"$2\""
        cat "$scratch/log"
        failed=1
    fi
}
cores=$(nproc 2>/dev/null || echo 2)
check "-j3" "-j3"
check "-j 2" "-j2"
check "" "-j$cores"
check "JOBS=5" "-j5"
[ "$failed" -eq 0 ] && rm -rf "$scratch"
exit "$failed"
