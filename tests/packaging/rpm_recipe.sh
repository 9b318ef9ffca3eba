#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The RPM recipe as a Fedora or openSUSE packager takes it: rpmbuild -ba from the
# release's source tarball of HEAD, its tests in %check, then rpmlint of the binary
# package (rpmlint reads a recipe only under rpmbuild's usual extension, which this
# one's name does not have). The build's own tools are Debian's here, so the BuildRequires, which
# name Fedora's packages, are not looked up (--nodeps), and no debuginfo package is
# split off. As root or not, with rpm and rpmlint (.ci/install-packages).
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d "${TMPDIR:-/tmp}/pellumar-rpm.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/rpm/SOURCES"
tarball=$(cmake -D SOURCE_DIR="$PWD" -D OUTPUT_DIR="$work/rpm/SOURCES" -P cmake/scripts/source_tarball.cmake)
version=$(basename "$tarball" .tar.gz)
version=${version#pellumar-}
recipe="$work/rpm/pellumar.rpmbuild"
cp packaging/rpm/pellumar.rpmbuild "$recipe"
snapshot=()
if [[ $version == *+git* ]]; then
  # A snapshot: its version given, and a changelog entry of its own.
  snapshot=(--define "snapshot_version $version")
  cmake -D SOURCE_DIR="$PWD" -D FORMAT=rpm -D VERSION="$version-1" \
    -D MAINTAINER="Pellumar maintainers <pellumar@example.org>" -P cmake/scripts/snapshot_changelog_entry.cmake \
    >"$work/entry"
  echo >>"$work/entry"
  sed -i "/^%changelog/r $work/entry" "$recipe"
fi
rpmbuild -ba --nodeps --define "_topdir $work/rpm" --define "debug_package %{nil}" "${snapshot[@]}" \
  "$recipe" >"$work/build.log" 2>&1 || {
  tail -n 100 "$work/build.log"
  echo "rpmbuild failed" >&2
  exit 1
}
grep -E "tests passed|Total Test time" "$work/build.log"
# The source package, which a distribution uploads.
ls "$work"/rpm/SRPMS/pellumar-*.src.rpm >/dev/null
rpm_file=$(ls "$work"/rpm/RPMS/*/pellumar-*.rpm)
[ "$(rpm -qp --qf '%{VERSION}' "$rpm_file")" = "$version" ] || { echo "the RPM is not version $version"; exit 1; }
files=$(rpm -qpl "$rpm_file")
# The manual compressed where the distribution's rpm compresses manuals (Debian's does not).
for file in '/usr/bin/pellumar' '/usr/share/man/man1/pellumar\.1(\.gz)?' '/usr/share/doc/pellumar/README\.md' \
            '/usr/share/licenses/pellumar[^/]*/LICENSE'; do
  grep -qxE "$file" <<<"$files" || { echo "the RPM lacks $file:"; echo "$files"; exit 1; }
done
rpmlint -c tests/packaging/rpmlint_recipe.toml "$rpm_file"
echo "the RPM recipe builds $(basename "$rpm_file") with its tests, and its source package; rpmlint passes the package"
