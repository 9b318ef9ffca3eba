# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# What the package checks share, sourced by each: the build folder given, a work
# folder removed at the end, and a short session to run an unpacked program on.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../program_texts.sh"
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The version the build names its packages with: a release's, or a snapshot's.
built_version() {
  sed -n 's/^PELLUMAR_VERSION:INTERNAL=//p' "$build/CMakeCache.txt"
}

# Runs an installed calculator (the command given) on a short session and checks both
# result lines.
check_program() {
  local output
  output=$(printf "$short_session" | "$@")
  for line in "12d 30m 30s = 12.5083 degrees." "1.05 degrees = 1d 2m 59s." "$farewell"; do
    grep -qF "$line" <<<"$output" || { echo "$* did not write: $line"; exit 1; }
  done
}
