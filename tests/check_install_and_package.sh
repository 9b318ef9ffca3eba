#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Installs a build into a temporary prefix and runs it, builds its Debian package,
# unpacks that into a temporary root and runs it, and lints the manual and the package.
# A build for another architecture runs under its emulator. A build with the static
# program also makes its tarball and checks it; a hardened one is checked for its
# hardening. Given a Windows or a web build, checks its zip instead.
# Usage: tests/check_install_and_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs an installed calculator (the command given) on a short session and checks both
# result lines.
check_program() {
  local output
  output=$(printf '1 12 30 30\n2 1.05\n3\n' | "$@")
  for line in "12d 30m 30s = 12.5083 degrees." "1.05 degrees = 1d 2m 59s." "Good bye!"; do
    grep -qF "$line" <<<"$output" || { echo "$* did not write: $line"; exit 1; }
  done
}

# A Windows build: its zip must hold exactly the program, the README, the license and
# the manual as text, and the unpacked program must run under Wine.
if [ -f "$build/pellumar.exe" ]; then
  echo "== Windows zip"
  rm -f "$build"/pellumar-*.zip
  cmake --build "$build" --target pellumar_packages
  zip=$(ls "$build"/pellumar-*-win64.zip)
  top=$(basename "$zip" .zip)
  unzip -l "$zip"
  listing=$(unzip -Z1 "$zip" | grep -v '/$' | sort | tr '\n' ' ')
  expected="$top/LICENSE $top/README.md $top/pellumar.exe $top/pellumar.txt "
  [ "$listing" = "$expected" ] || { echo "the zip holds: $listing"; echo "expected:      $expected"; exit 1; }
  grep -q "EXIT STATUS" <(unzip -p "$zip" "$top/pellumar.txt") || { echo "the manual text is missing"; exit 1; }
  unzip -q "$zip" -d "$work"
  "$build/wine_emulator.sh" --start
  trap '"$build/wine_emulator.sh" --stop; rm -rf "$work"' EXIT
  check_program "$build/wine_emulator.sh" "$work/$top/pellumar.exe"
  echo "Windows zip: passed"
  exit 0
fi

# A web build: its zip must hold exactly the page and what it loads, the README, the
# manual as text and the license, and the unpacked page must pass the browser test.
if [ -f "$build/web/index.html" ]; then
  echo "== web zip"
  rm -f "$build"/pellumar-*-web.zip
  cmake --build "$build" --target pellumar_packages
  zip=$(ls "$build"/pellumar-*-web.zip)
  top=$(basename "$zip" .zip)
  unzip -l "$zip"
  listing=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort | tr '\n' ' ')
  expected=""
  for file in LICENSE README.md icon-192.png icon-512.png icon-maskable.png icon.svg index.html \
              manifest.webmanifest page.css page.js pellumar.txt pellumar_page.js service_worker.js; do
    expected+="$top/$file "
  done
  [ "$listing" = "$expected" ] || { echo "the zip holds: $listing"; echo "expected:      $expected"; exit 1; }
  grep -q "EXIT STATUS" <(unzip -p "$zip" "$top/pellumar.txt") || { echo "the manual text is missing"; exit 1; }
  unzip -q "$zip" -d "$work"
  pause_ms=$(sed -n 's/^PELLUMAR_PAUSE_MS:STRING=//p' "$build/CMakeCache.txt")
  NODE_PATH=$(dirname "$0")/../node_modules node "$(dirname "$0")/web/chromium_test.js" \
    --page "$work/$top/index.html" --chromium "$(command -v chromium)" \
    --host-terminal "$(dirname "$0")/terminal_transcript.py" --host "$build/host/pellumar_without_pause" \
    --pause-ms "$pause_ms"
  echo "web zip: passed"
  exit 0
fi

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
# either, check_reproducible.sh shows.)
holds_nothing_of_the_build() {
  local found
  found=$(grep -rlaF -e "$build" -e "$(cd "$(dirname "$0")/.." && pwd)" "$1" || true)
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
rm -f "$build"/pellumar_*.deb "$build"/pellumar-*.tar.gz
cmake --build "$build" --target pellumar_packages
deb=$(ls "$build"/pellumar_*.deb)
dpkg-deb --field "$deb"
dpkg-deb --contents "$deb"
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
  sessions=$(dirname "$0")/sessions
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
fi
echo "install and package: passed"
