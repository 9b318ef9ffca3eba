#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# A web build's zip: it must hold exactly the page and what it loads, the README, the
# manual as text and the license, and the unpacked page must pass the browser test.
# Usage: tests/packaging/web_zip.sh BUILD_DIR
source "$(dirname "$0")/common.sh"

echo "== web zip"
rm -f "$build"/pellumar-*-web.zip
cmake --build "$build" --target pellumar_packages
zip=$(ls "$build"/pellumar-*-web.zip)
top=$(basename "$zip" .zip)
unzip -l "$zip"
listing=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort | tr '\n' ' ')
expected=""
for file in LICENSE README.md icon-192.png icon-512.png icon-maskable.png icon.svg index.html \
            manifest.webmanifest page.css page.js pellumar.txt pellumar_page.js service_worker.js text_packing.js; do
  expected+="$top/$file "
done
[ "$listing" = "$expected" ] || { echo "the zip holds: $listing"; echo "expected:      $expected"; exit 1; }
grep -q "EXIT STATUS" <(unzip -p "$zip" "$top/pellumar.txt") || { echo "the manual text is missing"; exit 1; }
unzip -q "$zip" -d "$work"
pause_ms=$(sed -n 's/^PELLUMAR_PAUSE_MS:STRING=//p' "$build/CMakeCache.txt")
NODE_PATH=$(dirname "$0")/../../node_modules node "$(dirname "$0")/../cross/web/chromium_test.js" \
  --page "$work/$top/index.html" --chromium "$(command -v chromium)" \
  --host-terminal "$(dirname "$0")/../cross/terminal_transcript.py" --host "$build/host/pellumar_without_pause" \
  --pause-ms "$pause_ms"
echo "web zip: passed"
