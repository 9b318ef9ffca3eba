#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The RPM spec file as a Fedora or openSUSE packager takes it: rpmbuild -ba from the
# release's source tarball of HEAD, its tests in %check, then rpmlint of the spec and
# of the source and binary packages. The build's own tools are Debian's here, so the
# BuildRequires, which name Fedora's packages, are not looked up (--nodeps), and no
# debuginfo package is split off. As root or not, with rpm and rpmlint
# (.ci/install-packages).
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d "${TMPDIR:-/tmp}/pellumar-rpm.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/rpm/{SOURCES,SPECS}
tarball=$(cmake -D SOURCE_DIR="$PWD" -D OUTPUT_DIR="$work/rpm/SOURCES" -P cmake/scripts/source_tarball.cmake)
version=$(basename "$tarball" .tar.gz)
version=${version#pellumar-}
cp packaging/rpm/pellumar.spec "$work/rpm/SPECS/"
snapshot=()
if [[ $version == *+git* ]]; then
  # A snapshot: its version given, and a changelog entry of its own.
  snapshot=(--define "snapshot_version $version")
  sed -i "/^%changelog/a * $(git log -1 --date='format:%a %b %d %Y' --format=%cd) Pellumar maintainers \
<pellumar@example.org> - $version-1\\n- Snapshot of commit $(git rev-parse HEAD).\\n" "$work/rpm/SPECS/pellumar.spec"
fi
rpmbuild -ba --nodeps --define "_topdir $work/rpm" --define "debug_package %{nil}" "${snapshot[@]}" \
  "$work/rpm/SPECS/pellumar.spec" >"$work/build.log" 2>&1 || {
  tail -n 100 "$work/build.log"
  echo "rpmbuild failed" >&2
  exit 1
}
grep -E "tests passed|Total Test time" "$work/build.log"
srpm=$(ls "$work"/rpm/SRPMS/pellumar-*.src.rpm)
rpm_file=$(ls "$work"/rpm/RPMS/*/pellumar-*.rpm)
[ "$(rpm -qp --qf '%{VERSION}' "$rpm_file")" = "$version" ] || { echo "the RPM is not version $version"; exit 1; }
files=$(rpm -qpl "$rpm_file")
# The manual compressed where the distribution's rpm compresses manuals (Debian's does not).
for file in '/usr/bin/pellumar' '/usr/share/man/man1/pellumar\.1(\.gz)?' '/usr/share/doc/pellumar/README\.md' \
            '/usr/share/licenses/pellumar[^/]*/LICENSE'; do
  grep -qxE "$file" <<<"$files" || { echo "the RPM lacks $file:"; echo "$files"; exit 1; }
done
rpmlint -c tests/packaging/rpmlint_spec.toml "$work/rpm/SPECS/pellumar.spec" "$srpm" "$rpm_file"
echo "the RPM spec file builds $(basename "$rpm_file") with its tests, and rpmlint passes it"
