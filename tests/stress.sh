#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The suite on a machine with no processor to spare: each group of tests runs RUNS
# times while busy loops, LOAD of them, keep every processor this script may use busy,
# and how many runs passed is printed. A test that waits on a proxy for what it checks,
# or that can block, fails here long before it fails in CI. The build trees must have
# been built (by .ci/run, or by the presets and the quick start).
#   tests/stress.sh [--runs RUNS] [--load LOAD] [GROUP...]
# GROUP: page (the web build's page tests), windows (the Windows build's fast tier
# under Wine), fast (the quick start's tree's fast tier) and fuzz (the clang build's
# libFuzzer run); all four by default. RUNS is 10 by default, LOAD twice the
# processors (nproc).
# Exits 1 unless every run passed; the logs of the failed runs are kept and named.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=10
load=$((2 * $(nproc)))
groups=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    page | windows | fast | fuzz) groups+=("$1"); shift ;;
    *) echo "usage: $0 [--runs RUNS] [--load LOAD] [page|windows|fast|fuzz...]" >&2; exit 2 ;;
  esac
done
[ ${#groups[@]} -gt 0 ] || groups=(page windows fast fuzz)

# A fast test is given 120 s: one that blocks fails by its time, not by the run's.
run_group() {
  case "$1" in
    page) ctest --preset web -L page ;;
    windows) ctest --preset windows -L fast ;;
    fast) ctest --test-dir build -j "$(nproc)" -L fast --timeout 120 --output-on-failure ;;
    fuzz) ctest --preset clang -L fuzz ;;
  esac
}

loops=()
stop_load() {
  [ ${#loops[@]} -eq 0 ] || kill "${loops[@]}" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap stop_load EXIT
for _ in $(seq "$load"); do
  sh -c 'while :; do :; done' &
  loops+=($!)
done

logs=$(mktemp -d "${TMPDIR:-/tmp}/pellumar-stress-XXXXXX")
status=0
for group in "${groups[@]}"; do
  passed=0
  for run in $(seq "$runs"); do
    log="$logs/$group-$run.log"
    if run_group "$group" >"$log" 2>&1; then
      passed=$((passed + 1))
      rm "$log"
    else
      echo "$group: run $run FAILED:"
      grep -E "FAILED|DIFFERENT|Timeout|\*\*\*|tests passed" "$log" | head -n 20 || true
    fi
  done
  echo "$group: $passed of $runs runs passed under a load of $load busy loops on $(nproc) processors"
  [ "$passed" -eq "$runs" ] || status=1
done
if [ "$status" -eq 0 ]; then
  rmdir "$logs"
else
  echo "the failed runs' logs are in $logs"
fi
exit "$status"
