#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# A Linux build's packages: installs the build into a temporary prefix and runs it,
# builds its Debian package, unpacks that into a temporary root and runs it, and lints
# the manual and the package. A build for another architecture runs under its
# emulator. A build with the static program also makes its tarball and its RPM and
# checks them (the RPM installed into a root of its own, verified and removed); a
# hardened one is checked for its hardening.
# Usage: tests/packaging/linux.sh BUILD_DIR
source "$(dirname "$0")/common.sh"

# Renders a manual page and fails on any warning.
lint_manual() {
  local warnings
  warnings=$( { zcat -f "$1" | groff -man -ww -z; MANWIDTH=80 man --warnings -l "$1" >/dev/null; } 2>&1 )
  [ -z "$warnings" ] || { echo "$1 renders with warnings:"; echo "$warnings"; exit 1; }
}

cache_value() {
  sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
IFS=';' read -r -a emulator <<<"$(cache_value CMAKE_CROSSCOMPILING_EMULATOR)"
hardened=$(cache_value PELLUMAR_DEBIAN_HARDENING)

# No artifact may hold the folders it was built in. (That the host does not matter
# either, reproducible.sh shows.)
holds_nothing_of_the_build() {
  local found
  found=$(grep -rlaF -e "$build" -e "$(cd "$(dirname "$0")/../.." && pwd)" "$1" || true)
  [ -z "$found" ] || { echo "these hold the build's path: $found"; exit 1; }
}

echo "== install into a temporary prefix"
cmake --install "$build" --prefix "$work/prefix"
for file in bin/pellumar share/man/man1/pellumar.1 share/doc/pellumar/README.md share/doc/pellumar/LICENSE; do
  [ -f "$work/prefix/$file" ] || { echo "missing from the install: $file"; exit 1; }
done
check_program "${emulator[@]}" "$work/prefix/bin/pellumar"
lint_manual "$work/prefix/share/man/man1/pellumar.1"

echo "== Debian package"
rm -f "$build"/pellumar_*.deb "$build"/pellumar-*.tar.gz "$build"/pellumar-*.rpm
cmake --build "$build" --target pellumar_packages
deb=$(ls "$build"/pellumar_*.deb)
dpkg-deb --field "$deb"
dpkg-deb --contents "$deb"
# Each library the program needs with the least version it needs, on every architecture.
unversioned=$(dpkg-deb --field "$deb" Depends | tr ',' '\n' | grep -v '(>= ' || true)
[ -z "$unversioned" ] || { echo "the package depends on libraries of any version: $unversioned"; exit 1; }
dpkg-deb -x "$deb" "$work/root"
check_program "${emulator[@]}" "$work/root/usr/bin/pellumar"
lint_manual "$work/root/usr/share/man/man1/pellumar.1.gz"
lintian --fail-on error,warning "$deb"
holds_nothing_of_the_build "$work/root"
# Debian 12's flags have no control-flow protection, which its C runtime's start files
# lack too.
if [ "$hardened" = ON ] && [ ${#emulator[@]} -eq 0 ]; then
  hardening-check --nocfprotection "$work/root/usr/bin/pellumar"
fi

if [ -f "$build/static/pellumar" ]; then
  echo "== tarball of the static program, made with the package"
  tarball=$(ls "$build"/pellumar-*-linux-*.tar.gz)
  top=$(basename "$tarball" .tar.gz)
  tar --list --verbose --numeric-owner --file "$tarball"
  listing=$(tar --list --file "$tarball" | grep -v '/$' | LC_ALL=C sort | tr '\n' ' ')
  expected="$top/bin/pellumar $top/share/doc/pellumar/LICENSE $top/share/doc/pellumar/README.md "
  expected+="$top/share/man/man1/pellumar.1.gz "
  [ "$listing" = "$expected" ] || { echo "the tarball holds: $listing"; echo "expected:         $expected"; exit 1; }
  owners=$(tar --list --verbose --numeric-owner --file "$tarball" | awk '{print $2}' | sort -u)
  [ "$owners" = "0/0" ] || { echo "the tarball's files belong to $owners, not to 0/0"; exit 1; }
  tar --extract --file "$tarball" --directory "$work"
  program="$work/$top/bin/pellumar"
  headers=$(readelf --program-headers --dynamic "$program")
  if grep -qE "INTERP|\(NEEDED\)" <<<"$headers"; then
    echo "$program is not static:"; grep -E "INTERP|NEEDED" <<<"$headers"; exit 1
  fi
  if [ "$(cache_value PELLUMAR_HAS_STATIC_PIE)" = 1 ] && ! readelf --file-header "$program" | grep -q "Type: *DYN"; then
    echo "$program is not a static PIE, which the toolchain can make"; exit 1
  fi
  lint_manual "$work/$top/share/man/man1/pellumar.1.gz"
  holds_nothing_of_the_build "$work/$top"
  # Each session as the tested build answers it, and for this machine's program also
  # inside a root that holds nothing but the program: it needs no file of the system.
  sessions=$(dirname "$0")/../sessions
  mkdir "$work/empty_root"
  cp "$program" "$work/empty_root/pellumar"
  for session in "$sessions"/*.txt; do
    expected_output=$("${emulator[@]}" "$build/pellumar_without_pause" <"$session"; echo "status $?")
    output=$("${emulator[@]}" "$program" <"$session"; echo "status $?")
    [ "$output" = "$expected_output" ] || { echo "the tarball's program differs on $session"; exit 1; }
    if [ ${#emulator[@]} -eq 0 ]; then
      output=$(chroot "$work/empty_root" /pellumar <"$session"; echo "status $?")
      [ "$output" = "$expected_output" ] || { echo "the program in an empty root differs on $session"; exit 1; }
    fi
  done
  echo "the tarball's program answers every session as the tested build does"

  echo "== RPM of the static program, made with the package"
  rpm_file=$(ls "$build"/pellumar-*.rpm)
  version=$(built_version)
  rpm -qpi "$rpm_file"
  fields=$(rpm -qp --qf '%{NAME} %{VERSION} %{RELEASE} %{LICENSE} %{URL}' "$rpm_file")
  [ "$fields" = "pellumar $version 1 MIT https://example.org/pellumar" ] || { echo "the RPM says: $fields"; exit 1; }
  requires=$(rpm -qp --requires "$rpm_file" | grep -v '^rpmlib(' || true)
  [ -z "$requires" ] || { echo "the static program's RPM requires: $requires"; exit 1; }
  files=$(rpm -qpl "$rpm_file" | tr '\n' ' ')
  expected="/usr/bin/pellumar /usr/share/doc/pellumar /usr/share/doc/pellumar/LICENSE /usr/share/doc/pellumar/README.md "
  expected+="/usr/share/man/man1/pellumar.1.gz "
  [ "$files" = "$expected" ] || { echo "the RPM holds: $files"; echo "expected:     $expected"; exit 1; }
  [ "$(rpm -qp --licensefiles "$rpm_file")" = /usr/share/doc/pellumar/LICENSE ] ||
    { echo "the RPM marks no license file"; exit 1; }
  # Read whole first: grep -q would stop reading at the match, and rpm, writing a line
  # at a time, would then fail on the closed pipe.
  docfiles=$(rpm -qp --docfiles "$rpm_file")
  grep -qx /usr/share/doc/pellumar/README.md <<<"$docfiles" || { echo "the RPM marks no README: $docfiles"; exit 1; }
  rpmlint --strict -c "$(dirname "$0")/rpmlint.toml" "$rpm_file"
  root="$work/rpm_root"
  # Debian's rpm keeps its database in the home folder unless told.
  rpm_in_root=(rpm --root "$root" --dbpath /var/lib/rpm)
  "${rpm_in_root[@]}" --initdb
  "${rpm_in_root[@]}" -i --nodeps --ignorearch "$rpm_file"
  "${rpm_in_root[@]}" -V pellumar
  lint_manual "$root/usr/share/man/man1/pellumar.1.gz"
  for session in "$sessions"/*.txt; do
    expected_output=$("${emulator[@]}" "$build/pellumar_without_pause" <"$session"; echo "status $?")
    output=$("${emulator[@]}" "$root/usr/bin/pellumar" <"$session"; echo "status $?")
    [ "$output" = "$expected_output" ] || { echo "the RPM's program differs on $session"; exit 1; }
  done
  "${rpm_in_root[@]}" -e pellumar
  left=$(find "$root" -path "$root/var" -prune -o ! -type d -print)
  [ -z "$left" ] || { echo "rpm -e left: $left"; exit 1; }
  [ ! -e "$root/usr/share/doc/pellumar" ] || { echo "rpm -e left the documents' folder"; exit 1; }
  echo "the RPM installs, answers every session as the tested build does, verifies and uninstalls whole"
fi

echo "== CMake's own target package, and cpack after the build"
packages() { (cd "$build" && ls pellumar_*.deb pellumar-*.tar.gz pellumar-*.rpm 2>/dev/null || true); }
made=$(packages)
for way in "cmake --build $build --target package" "cpack"; do
  (cd "$build" && rm -f $made && $way >/dev/null)
  [ "$(packages)" = "$made" ] || { echo "$way made $(packages | tr '\n' ' ')instead of $(tr '\n' ' ' <<<"$made")"; exit 1; }
  echo "$way makes $(tr '\n' ' ' <<<"$made")"
done
echo "install and package: passed"
