#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The Arch PKGBUILD as an Arch packager takes it: makepkg from the release's source
# tarball of HEAD (its version and checksum written in, as updpkgsums would), its tests
# in check(), as a user other than root, since makepkg refuses root. The build's own
# tools are Debian's here, so the dependencies, which name Arch's packages, are not
# looked up (--nodeps). With pacman-package-manager (.ci/install-packages).
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d "${TMPDIR:-/tmp}/pellumar-arch.XXXXXX")
trap 'rm -rf "$work"' EXIT
tarball=$(cmake -D SOURCE_DIR="$PWD" -D OUTPUT_DIR="$work" -P cmake/scripts/source_tarball.cmake)
version=$(basename "$tarball" .tar.gz)
version=${version#pellumar-}
# pacman's versions take no "+" or "-": a snapshot's "+git" becomes ".r", as Arch names them.
pkgver=${version//+git/.r}
sed -e "s/^pkgver=.*/pkgver=$pkgver/" -e "s/^sha256sums=.*/sha256sums=('$(sha256sum "$tarball" | cut -d' ' -f1)')/" \
  -e "s|^source=.*|source=(\"\$url/releases/\$pkgname-$version.tar.gz\")|" \
  -e "s/\$pkgname-\$pkgver\"/\$pkgname-$version\"/; s|\$pkgname-\$pkgver/|\$pkgname-$version/|" \
  packaging/arch/PKGBUILD >"$work/PKGBUILD"
runner=()
if [ "$(id -u)" = 0 ]; then
  id pellumar-build >/dev/null 2>&1 || useradd --system --no-create-home pellumar-build
  chown -R pellumar-build "$work"
  runner=(runuser -u pellumar-build --)
fi
(cd "$work" && "${runner[@]}" env HOME="$work" makepkg --nodeps --noconfirm >"$work/build.log" 2>&1) || {
  tail -n 100 "$work/build.log"
  echo "makepkg failed" >&2
  exit 1
}
grep -E "tests passed|Total Test time" "$work/build.log"
package=$(ls "$work"/pellumar-"$pkgver"-1-*.pkg.tar.*)
files=$(bsdtar -tf "$package")
for file in usr/bin/pellumar usr/share/man/man1/pellumar.1.gz usr/share/licenses/pellumar/LICENSE; do
  grep -qxF "$file" <<<"$files" || { echo "the package lacks $file:"; echo "$files"; exit 1; }
done
echo "the PKGBUILD builds $(basename "$package") with its tests"
