#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The Debian source package, as a distribution would build it: the orig tarball, the
# release's source tarball of HEAD, packaging/debian as its debian/ (for a snapshot with a
# changelog entry of its version), built
# into source and binary packages by sbuild in a clean Debian 12 chroot that mmdebstrap
# makes from Debian's archive, so that a Build-Depends left out fails the build; then
# lintian, with no error or warning, and the package's autopkgtest in the same chroot.
# As root, on Debian 12, with mmdebstrap, sbuild, autopkgtest, lintian and uidmap
# (.ci/install-packages).
# PELLUMAR_DEBIAN_CHROOT names a chroot tarball to use instead of a new one.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/packaging/debian_chroot.sh

work=$(mktemp -d "${TMPDIR:-/tmp}/pellumar-debian.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The orig tarball is the release's source tarball, renamed as Debian names it.
tarball=$(cmake -D SOURCE_DIR="$PWD" -D OUTPUT_DIR="$work" -P cmake/scripts/source_tarball.cmake)
version=$(basename "$tarball" .tar.gz)
version=${version#pellumar-}
released=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
tree="$work/pellumar-$version"
cp "$tarball" "$work/pellumar_$version.orig.tar.gz"
tar -xzf "$tarball" -C "$work"
cp -r packaging/debian "$tree/debian"
if [ "${released%-*}" = "$version" ]; then
  package_version=$released
elif [[ $version != *+git* ]]; then
  echo "packaging/debian/changelog is for $released, but the version is $version" >&2
  exit 1
else
  # A snapshot: an entry of its own, so that its packages name the commit's version.
  package_version=$version-1
  { cmake -D SOURCE_DIR="$PWD" -D FORMAT=debian -D VERSION="$package_version" \
      -D MAINTAINER="$(dpkg-parsechangelog -l packaging/debian/changelog -S Maintainer)" \
      -P cmake/scripts/snapshot_changelog_entry.cmake
    echo
    cat packaging/debian/changelog; } >"$tree/debian/changelog"
fi
(cd "$work" && dpkg-source --build "pellumar-$version" >/dev/null)

# The watch file finds a release's tarball where the releases are published: served
# here from 127.0.0.1, whose address stands in for the releases page's.
mkdir "$work/releases"
released_version=${released%-*}
touch "$work/releases/pellumar-$released_version.tar.gz" "$work/releases/SHA256SUMS"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/releases" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 100); do grep -q "port" "$work/server.log" && break; sleep 0.1; done
port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/server.log")
sed "s|https://example.org/pellumar/releases|http://127.0.0.1:$port/|" packaging/debian/watch >"$work/watch"
found=$(cd "$tree" && uscan --report-status --watchfile "$work/watch" --package pellumar --upstream-version 0 2>&1 || true)
kill "$server"
grep -qF "Newest version of pellumar on remote site is $released_version" <<<"$found" ||
  { echo "uscan did not find pellumar-$released_version.tar.gz:"; echo "$found"; exit 1; }
echo "the watch file finds pellumar-$released_version.tar.gz"

chroot_tarball=${PELLUMAR_DEBIAN_CHROOT:-$work/bookworm.tar}
if [ ! -f "$chroot_tarball" ]; then
  debian_12_chroot --variant=buildd "$chroot_tarball"
fi

# Warnings are errors here (the profile pkg.pellumar.werror), with dpkg-buildflags'
# own defaults: the configuration no other build makes.
(cd "$work" && sbuild --chroot-mode=unshare --chroot="$chroot_tarball" --dist=unstable --arch-all --source \
  --profiles=pkg.pellumar.werror --no-run-lintian --no-run-piuparts --no-run-autopkgtest \
  --build-dir="$work" --nolog "pellumar_$package_version.dsc" >"$work/build.log" 2>&1) || {
  tail -n 200 "$work/build.log"
  echo "sbuild failed" >&2
  exit 1
}
grep -E "tests passed|Total Test time" "$work/build.log" || true

# A cross build for arm64 from the same source package, its dependencies installed for
# the machine that builds (python3:native) or the one that runs (the rest). sbuild
# builds it with nocheck, since the build machine cannot run arm64 programs, and the
# build says so; the arm64 programs are tested by the project's own cross build under
# qemu-user (the linux-arm64 preset).
mkdir "$work/cross"
(cd "$work/cross" && sbuild --chroot-mode=unshare --chroot="$chroot_tarball" --dist=unstable --host=arm64 \
  --profiles=cross --no-run-lintian --no-run-piuparts --no-run-autopkgtest --build-dir="$work/cross" --nolog \
  "$work/pellumar_$package_version.dsc" >"$work/cross.log" 2>&1) || {
  tail -n 100 "$work/cross.log"
  echo "the cross build for arm64 failed" >&2
  exit 1
}
grep -F 'omitted due to "DEB_BUILD_OPTIONS=nocheck"' "$work/cross.log" | grep -F dh_auto_test
[ "$(dpkg-deb --field "$work/cross/pellumar_${package_version}_arm64.deb" Architecture)" = arm64 ] ||
  { echo "the cross build made no arm64 package"; exit 1; }
echo "the cross build for arm64 makes pellumar_${package_version}_arm64.deb"

changes=$(ls "$work"/pellumar_"$package_version"_*.changes | grep -v source)
# The files of the binary package, as Debian's tools installed and named them.
deb=$(ls "$work"/pellumar_"$package_version"_*.deb)
files=$(dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' | sort)
expected='./usr/bin/pellumar
./usr/share/doc/pellumar/README.md.gz
./usr/share/doc/pellumar/changelog.Debian.gz
./usr/share/doc/pellumar/changelog.gz
./usr/share/doc/pellumar/copyright
./usr/share/man/man1/pellumar.1.gz'
[ "$files" = "$expected" ] || { echo "the package holds:"; echo "$files"; echo "instead of:"; echo "$expected"; exit 1; }
# lintian of Debian 12 and of Debian's development release, where an upload goes, each
# may name only the tags listed for it (by name, after its severity), each said why
# below; any other tag fails, errors and warnings first. Everywhere:
# initial-upload-closes-no-bugs: an initial upload closes the ITP bug that a Debian
#   maintainer files when taking the package over, which does not exist before.
# hardening-no-fortify-functions: the program calls no function that fortify guards,
#   the copies into its output being inlined.
# debian-watch-does-not-check-openpgp-signature: releases are not signed; SHA256SUMS
#   names each file's hash.
# update-debian-copyright: the copyright years are those of every file's SPDX lines.
everywhere="initial-upload-closes-no-bugs hardening-no-fortify-functions
  debian-watch-does-not-check-openpgp-signature update-debian-copyright"
# Only in the development release, whose policy is newer than Debian 12's tools, which
# the package stays built and checked with: debhelper 13.11 has no compatibility level
# 14, lintian 2.116 knows no Standards-Version past 4.6.2, uscan 2.23 reads no watch
# file of version 5, and dpkg 1.21 needs Priority and Rules-Requires-Root stated.
development_release="out-of-date-standards-version older-debian-watch-file-standard
  package-uses-old-debhelper-compat-version redundant-priority-optional-field
  redundant-rules-requires-root-no-field"
only_tags() { # LOG ALLOWED...: fails on a tag of LOG that is not among ALLOWED
  local log=$1 tag
  shift
  for tag in $(sed -n 's/^[EWIPCX]: [^:]*: \([a-z0-9-]*\).*/\1/p' "$log" | sort -u); do
    grep -qw -- "$tag" <<<"$*" || { echo "lintian names a tag not let pass: $tag"; exit 1; }
  done
}
lintian -EvIL +pedantic --fail-on error,warning "$changes" | tee "$work/lintian.log"
only_tags "$work/lintian.log" $everywhere

mkdir "$work/upload"
cp "$work"/pellumar_"$package_version"[._]* "$work"/pellumar-dbgsym_"$package_version"_* \
  "$work/pellumar_$version.orig.tar.gz" "$work/upload/"
# The archive may be a copy whose development release is older than its Release file's
# validity, which apt then refuses: the check of that date is off.
mmdebstrap --quiet --variant=apt --include=lintian --aptopt='Acquire::Check-Valid-Until "false"' \
  --customize-hook="copy-in $work/upload /root" \
  --customize-hook="chroot \"\$1\" sh -c 'lintian --version && lintian -EvIL +pedantic --fail-on error,warning \
    /root/upload/$(basename "$changes")'" \
  unstable /dev/null "deb http://deb.debian.org/debian unstable main" >"$work/sid.log" 2>&1 || {
  tail -n 60 "$work/sid.log"
  echo "lintian of Debian's development release failed" >&2
  exit 1
}
grep -E "^(Lintian|[EWIPCX]: )" "$work/sid.log" || true
only_tags "$work/sid.log" $everywhere $development_release

autopkgtest --quiet --setup-commands="apt-get update -qq" "$work"/pellumar_"$package_version"_*.deb \
  "$work/pellumar_$package_version.dsc" \
  -- unshare --tarball "$chroot_tarball"
echo "the Debian source package builds, passes lintian and its autopkgtest"
