# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The RPM, for Fedora, openSUSE, RHEL and their kin: the static program, which needs no
# library of the system (the dynamic one needs a newer glibc than RHEL 8's), the
# README, the compressed manual and the license. Made beside the Debian package, from components
# that package_options.cmake chooses for it.
list(APPEND CPACK_GENERATOR RPM)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_COMPONENT_INSTALL ON)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_URL https://example.org/pellumar)
set(CPACK_RPM_PACKAGE_SUMMARY "Convert angles between DMS and decimal degrees")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_VENDOR "the Pellumar authors")
set(CPACK_RPM_PACKAGE_GROUP Applications/Engineering)
set(CPACK_RPM_PACKAGE_AUTOREQPROV NO)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL aarch64)
  set(CPACK_RPM_PACKAGE_ARCHITECTURE aarch64)
else()
  set(CPACK_RPM_PACKAGE_ARCHITECTURE x86_64)
endif()
# The license as %license, the README as %doc, and no system folder owned by the package.
set(CPACK_RPM_USER_FILELIST "%license %{_docdir}/pellumar/LICENSE" "%doc %{_docdir}/pellumar/README.md")
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1 /usr/share/licenses
    /usr/share/doc)
# The host's strip does not fit a cross build, and the manual is compressed already.
set(CPACK_RPM_SPEC_INSTALL_POST /bin/true)
# The same bytes from the same sources: times from SOURCE_DATE_EPOCH, no build host
# or build-id links.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${PELLUMAR_PACKAGE_MAINTAINER}
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _buildhost reproducible
%define _build_id_links none")
set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_SOURCE_DIR}/doc/rpm_changelog)
# A snapshot's changelog opens with an entry of its own version.
if(PELLUMAR_SNAPSHOT_COMMIT)
  file(READ ${PROJECT_SOURCE_DIR}/doc/rpm_changelog released_changes)
  set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/rpm_changelog)
  pellumar_snapshot_changelog_entry(rpm ${PELLUMAR_VERSION}-1 "${PELLUMAR_PACKAGE_MAINTAINER}" entry)
  file(WRITE ${CPACK_RPM_CHANGELOG_FILE} "${entry}\n${released_changes}")
endif()
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/scripts/staged_file_times.cmake)
