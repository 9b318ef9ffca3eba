#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The README's quick start on a fresh Debian 12 with only the packages it names: a
# minimal chroot that mmdebstrap makes from Debian's archive with the packages of the
# README's `sudo apt install` line, the sources of HEAD copied in, and the quick
# start's two commands run there as the README gives them, the calculator's input
# ended at once. As root, on Debian 12, with mmdebstrap (.ci/install-packages).
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/packaging/debian_chroot.sh

quick_start=$(sed -n '/^## Quick start/,/^## /p' README.md)
packages=$(sed -n 's/^sudo apt install //p' <<<"$quick_start")
commands=$(sed -n '/^cmake -S \. -B build/p' <<<"$quick_start")
if [ -z "$packages" ] || [ "$(wc -l <<<"$commands")" -ne 2 ]; then
  echo "README.md's quick start has no 'sudo apt install' line or not two commands" >&2
  exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/pellumar-quick-start.XXXXXX")
trap 'rm -rf "$work"' EXIT
git archive --format=tar --prefix=pellumar/ HEAD | tar -xf - -C "$work"
printf '%s\n' "$commands" >"$work/commands"
echo "packages: $packages"
debian_12_chroot --variant=minbase --include="$(tr ' ' ',' <<<"$packages")" \
  --customize-hook="copy-in $work/pellumar $work/commands /root" \
  --customize-hook='chroot "$1" sh -c "cd /root/pellumar && while read -r command; do
      printf \"\\n\$ %s\\n\" \"\$command\"; sh -c \"\$command\" </dev/null || exit 1; done < /root/commands"' \
  /dev/null >"$work/log" 2>&1 || {
  tail -n 200 "$work/log"
  echo "the quick start failed on a fresh Debian 12 with $packages" >&2
  exit 1
}
grep -E "^\\$ |Good bye!|tests passed" "$work/log"
echo "the quick start works on a fresh Debian 12 with $packages"
