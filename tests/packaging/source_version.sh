#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The version that names every artifact, in a clone of the sources' commit: a snapshot
# (VERSION+gitYYYYMMDD.HASH) for a commit without a release tag, also in its source
# tarball, where no git is; the plain VERSION once the commit is tagged vVERSION.
# Usage: source_version.sh SOURCE_DIR CMAKE
set -eu
source_dir=$1
cmake=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/pellumar-source-version.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
git clone -q --no-tags "$source_dir" "$work/clone"
cd "$work/clone"
git -c advice.detachedHead=false checkout -q "$(git -C "$source_dir" rev-parse HEAD)"
# The version's rules as the sources have them now, committed or not.
cp "$source_dir/CMakeLists.txt" .
cp -R "$source_dir/cmake/." cmake/
version=$(sed -n 's/^project(pellumar VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
snapshot="$version+git$(git log -1 --format=%cs | tr -d -).$(git rev-parse HEAD | cut -c1-7)"
configured() {
  "$cmake" -S "$1" -B "$2" -DPELLUMAR_BUILD_TESTS=OFF >/dev/null
  sed -n 's/^PELLUMAR_VERSION:INTERNAL=//p' "$2/CMakeCache.txt"
}
[ "$(configured . "$work/untagged")" = "$snapshot" ] || fail "an untagged commit is not named $snapshot"
tarball=$("$cmake" -D SOURCE_DIR=. -D OUTPUT_DIR="$work" -P cmake/scripts/source_tarball.cmake)
[ "$(basename "$tarball")" = "pellumar-$snapshot.tar.gz" ] || fail "its source tarball is $(basename "$tarball")"
# The same commit and tags make the same bytes, from any clone.
git clone -q "$source_dir" "$work/other"
git -C "$work/other" -c advice.detachedHead=false checkout -q "$(git -C "$source_dir" rev-parse HEAD)"
mkdir "$work/from-other" "$work/from-source"
other=$("$cmake" -D SOURCE_DIR="$work/other" -D OUTPUT_DIR="$work/from-other" -P cmake/scripts/source_tarball.cmake)
original=$("$cmake" -D SOURCE_DIR="$source_dir" -D OUTPUT_DIR="$work/from-source" -P cmake/scripts/source_tarball.cmake)
cmp "$other" "$original" || fail "two clones of the commit make different source tarballs"
# gzip's header holds no name and no time (its flags and MTIME all zero).
[ "$(od -An -tx1 -j3 -N5 "$original" | tr -d ' ')" = 0000000000 ] ||
  fail "the source tarball's gzip header holds a name or a time"
tar -xzf "$tarball" -C "$work"
[ "$(configured "$work/pellumar-$snapshot" "$work/from-tarball")" = "$snapshot" ] ||
  fail "its source tarball, without git, does not name $snapshot"
git tag "v$version"
tarball=$("$cmake" -D SOURCE_DIR=. -D OUTPUT_DIR="$work" -P cmake/scripts/source_tarball.cmake)
[ "$(basename "$tarball")" = "pellumar-$version.tar.gz" ] || fail "once tagged v$version, its tarball is $(basename "$tarball")"
# A release's changelog may not open with "Unreleased".
if grep -q '^## Unreleased' CHANGELOG.md && "$cmake" -S . -B "$work/tagged" -DPELLUMAR_BUILD_TESTS=OFF >/dev/null 2>&1; then
  fail "a release whose CHANGELOG.md opens with Unreleased configures"
fi
echo "an untagged commit is $snapshot, from git and from its tarball; tagged, it is $version, and its changelog may not open with Unreleased"
