#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Builds the last commit's packages that must be reproducible twice (the Debian
# package, tarball and RPM of a Linux preset, the installer of the windows preset), from two clones in
# folders of different names and depths, one after the other, the second under another
# host name and umask, and fails unless both make the same bytes. Where they differ,
# diffoscope says how.
# Usage: tests/packaging/reproducible.sh [PRESET]   (default linux-x86_64)
set -euo pipefail
preset=${1:-linux-x86_64}
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Builds the artifacts in the clone $1 and copies them to the folder $2.
build_artifacts() {
  local clone=$1 artifacts=$2 build=$1/build-$preset
  git clone --quiet "$source" "$clone"
  cmake --preset "$preset" -S "$clone" -B "$build" -D PELLUMAR_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" >/dev/null
  cmake --build "$build" --target pellumar_packages >/dev/null
  mkdir -p "$artifacts"
  find "$build" -maxdepth 1 \( -name 'pellumar_*.deb' -o -name 'pellumar-*.tar.gz' -o -name 'pellumar-*.rpm' \
    -o -name 'pellumar-*-setup.exe' \) -exec cp {} "$artifacts" \;
  [ -n "$(ls "$artifacts")" ] || { echo "$build made no package to compare"; exit 1; }
}

build_artifacts "$work/first/pellumar" "$work/first_artifacts"
# Another host name needs a namespace of its own, which only some users may have.
export -f build_artifacts
export source preset
second_build='umask 0002 && build_artifacts "$@"'
if unshare --uts true 2>/dev/null; then
  unshare --uts bash -c "hostname reproducibility-check-host && $second_build" build \
    "$work/second/a/folder/named/otherwise" "$work/second_artifacts"
else
  echo "(the second build keeps this host's name: no namespace of its own here)"
  bash -c "$second_build" build "$work/second/a/folder/named/otherwise" "$work/second_artifacts"
fi

status=0
for first in "$work"/first_artifacts/*; do
  second=$work/second_artifacts/$(basename "$first")
  if cmp --quiet "$first" "$second"; then
    sum=$(sha256sum <"$first" | cut -c1-16)
    echo "$(basename "$first"): the same $(stat --format=%s "$first") bytes both times, sha256 $sum…"
  else
    echo "$(basename "$first"): DIFFERENT"
    diffoscope "$first" "$second" || true
    status=1
  fi
done
exit "$status"
