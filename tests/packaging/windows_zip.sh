#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# A Windows build's zip: it must hold exactly the program, the README, the license and
# the manual as text, and the unpacked program must run under Wine. Then the build's
# installer, by windows_installer.sh.
# Usage: tests/packaging/windows_zip.sh BUILD_DIR
source "$(dirname "$0")/common.sh"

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
"$(dirname "$0")/windows_installer.sh" "$build"
