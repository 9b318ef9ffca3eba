#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The README's quick start on a fresh Debian 12 with only the packages it names: a
# minimal chroot that mmdebstrap makes from Debian's archive with the packages of the
# README's `sudo apt install` line, the sources of HEAD copied in, and the quick
# start's two commands run there as the README gives them, the calculator's input
# ended at once; then the second in a build tree of its own that does not find
# GoogleTest, which must fail and say why. As root, on Debian 12, with mmdebstrap
# (.ci/install-packages).
set -euo pipefail
cd "$(dirname "$0")/../.."
. tests/packaging/debian_chroot.sh
. tests/program_texts.sh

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
# The test command as it runs where GoogleTest is missing.
tail -n 1 <<<"$commands" | sed -E 's/(-B|--build|--test-dir) build( |$)/\1 build-without-gtest\2/g;
  s/-B build-without-gtest/& -DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE/' >"$work/without_gtest"
echo "packages: $packages"
debian_12_chroot --variant=minbase --include="$(tr ' ' ',' <<<"$packages")" \
  --customize-hook="copy-in $work/pellumar $work/commands $work/without_gtest /root" \
  --customize-hook='chroot "$1" sh -c "cd /root/pellumar && while read -r command; do
      printf \"\\n\$ %s\\n\" \"\$command\"; sh -c \"\$command\" </dev/null || exit 1; done < /root/commands"' \
  --customize-hook='chroot "$1" sh -c "cd /root/pellumar && printf \"\\n\$ %s\\n\" \"\$(cat /root/without_gtest)\" &&
      if sh /root/without_gtest </dev/null; then echo \"without GoogleTest the test command passed\"; exit 1; fi"' \
  /dev/null >"$work/log" 2>&1 || {
  tail -n 200 "$work/log"
  echo "the quick start failed on a fresh Debian 12 with $packages" >&2
  exit 1
}
grep -E "^\\$ |$farewell|tests passed" "$work/log"
for word in "GoogleTest was not found" "No tests were found"; do
  grep -qF "$word" "$work/log" || { tail -n 40 "$work/log"; echo "without GoogleTest the test command did not say: $word" >&2; exit 1; }
done
echo "without GoogleTest the test command fails, saying so"
echo "the quick start works on a fresh Debian 12 with $packages"
