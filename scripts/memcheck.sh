#!/bin/sh
# Runs the program named by MEMCHECK_PROGRAM under valgrind's memcheck, so
# that the protocol tests can drive it as they drive the engine itself. Any
# memory error (an uninitialised value read, an access out of bounds) ends
# it with status 99, which no test expects.
exec valgrind -q --error-exitcode=99 "$MEMCHECK_PROGRAM" "$@"
