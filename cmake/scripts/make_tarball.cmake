# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Makes TARBALL (NAME.tar.gz) from the COMPONENTS of the build in BUILD_DIR, stripped,
# in one folder NAME. Owners, modes, order and times are fixed (times to the last
# commit of PELLUMAR_SOURCE_DIR), so that the same build makes the same bytes for
# anyone, anywhere.
# Usage: cmake -D BUILD_DIR=... -D TARBALL=... -D COMPONENTS=... -D PELLUMAR_SOURCE_DIR=... -P make_tarball.cmake
get_filename_component(folder ${TARBALL} DIRECTORY)
get_filename_component(name ${TARBALL} NAME)
string(REGEX REPLACE "\\.tar\\.gz$" "" name ${name})
set(stage ${folder}/tarball_stage)
file(REMOVE_RECURSE ${stage})
foreach(component ${COMPONENTS})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage}/${name} --component ${component}
                          --strip
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/../packaging/source_date_epoch.cmake)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(time --mtime=@$ENV{SOURCE_DATE_EPOCH})
endif()
execute_process(
  COMMAND tar --create --format=gnu --sort=name --owner=0 --group=0 --numeric-owner --mode=u=rwX,go=rX
              ${time} --directory=${stage} ${name}
  COMMAND gzip -9n
  OUTPUT_FILE ${TARBALL}
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${stage})
