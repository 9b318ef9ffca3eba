#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The page in long use, in all three engines, from the web build: Chromium pastes
# 150,000 conversions (1 MiB) and reports the longest task (in processor time), the
# answer time against an empty page's and the renderer's memory; Firefox and WebKit, driven through WebDriver
# at 1280 px, paste 25,000, 25,000, 75,000, 25,000 and 25,000 conversions and report
# each paste's time and the answer times. Needs npm ci and the web build.
# Usage: bench/page_long_session.sh [BUILD_DIR] [CHROMIUM_CONVERSIONS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
export NODE_PATH=$PWD/node_modules
page=(--page "$build/web/index.html" --host-terminal tests/cross/terminal_transcript.py
      --host "$build/host/pellumar_without_pause" --pause-ms 1200)
minibrowser=$(find /usr/lib -name MiniBrowser -path '*webkit2gtk-4.*' | head -n 1)

node tests/cross/web/long_use_test.js "${page[@]}" --chromium "$(command -v chromium)" \
  --conversions "${2:-150000}" --figures 1 | grep '^figures:'
node tests/cross/web/engines_test.js "${page[@]}" --engine firefox --firefox "$(command -v firefox-esr)" |
  grep '^figures:'
xvfb-run --auto-servernum --server-args="-screen 0 1400x1000x24" node tests/cross/web/engines_test.js \
  "${page[@]}" --engine webkit --webdriver "$(command -v WebKitWebDriver)" --minibrowser "$minibrowser" |
  grep '^figures:'
