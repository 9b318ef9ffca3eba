#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The release's builds take the processors it was given: CMAKE_BUILD_PARALLEL_LEVEL when
# set, or else as many as its affinity allows, never the machine's count.
# Usage: release_jobs.sh CMAKE
set -eu
cmake=$1
script="$(dirname "$0")/../../cmake/scripts/release_jobs.cmake"
fail() { echo "FAILED: $*"; exit 1; }
# One processor this process may run on, the first of its affinity.
one=$(taskset -pc $$ | sed 's/.*: //; s/[-,].*//')
jobs=$(env -u CMAKE_BUILD_PARALLEL_LEVEL taskset -c "$one" "$cmake" -P "$script")
[ "$jobs" = 1 ] || fail "on one processor of the affinity the release runs $jobs jobs"
jobs=$(CMAKE_BUILD_PARALLEL_LEVEL=3 taskset -c "$one" "$cmake" -P "$script")
[ "$jobs" = 3 ] || fail "with CMAKE_BUILD_PARALLEL_LEVEL=3 the release runs $jobs jobs"
echo "the release runs a job for each processor it may use, or CMAKE_BUILD_PARALLEL_LEVEL's"
