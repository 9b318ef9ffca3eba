# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The Debian package, from the components that the top level installs and the files
# below.
# The Debian package carries the manual and a changelog compressed, as Debian policy
# asks, and a copyright file, in place of the plain manual. They are made for the
# packages alone, in a folder not named debian: an in-source build would otherwise
# write ./debian, where a distribution puts its packaging.
set(debian_dir ${PROJECT_BINARY_DIR}/deb_package_files)
# A snapshot's changelog opens with an entry of its own version.
set(debian_changelog ${PROJECT_SOURCE_DIR}/doc/changelog)
if(PELLUMAR_SNAPSHOT_COMMIT)
  file(READ ${debian_changelog} released_changes)
  set(debian_changelog ${PROJECT_BINARY_DIR}/debian_changelog)
  pellumar_snapshot_changelog_entry(debian ${PELLUMAR_VERSION} "${PELLUMAR_PACKAGE_MAINTAINER}" entry)
  file(WRITE ${debian_changelog} "${entry}\n${released_changes}")
endif()
add_custom_command(
  OUTPUT ${debian_dir}/pellumar.1.gz ${debian_dir}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${debian_dir}
  COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${PROJECT_BINARY_DIR}/pellumar.1 ${debian_dir}/pellumar.1.gz
  COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${debian_changelog} ${debian_dir}/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/pellumar.1 ${debian_changelog}
  VERBATIM)
# Part of every build, so that CMake's own target package and cpack find them.
add_custom_target(pellumar_debian_files ALL DEPENDS ${debian_dir}/pellumar.1.gz ${debian_dir}/changelog.gz)
install(FILES ${debian_dir}/pellumar.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT compressed_manual
        EXCLUDE_FROM_ALL)
install(FILES ${debian_dir}/changelog.gz packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian
        EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A very basic console calculator for astrology, or for anything else where\n"
  "an angle must be converted between whole degrees, minutes and seconds and\n"
  "decimal degrees. It asks at a text console as often as you like and reads\n"
  "a file of entries through a pipe just as well. Results are computed in\n"
  "single precision, with the same bits on every build.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL program documents compressed_manual debian)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PELLUMAR_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Built elsewhere, the package names the architecture it was built for, and depends on
# the libraries that the cross compiler's own copies stand for.
if(CMAKE_CROSSCOMPILING)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${PELLUMAR_DEBIAN_ARCHITECTURE})
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  set(PELLUMAR_CROSS_LIBRARIES ${CMAKE_FIND_ROOT_PATH}/lib)
endif()
