# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Makes TARBALL (NAME.tar.gz) from the COMPONENTS of the build in BUILD_DIR, stripped,
# in one folder NAME. Owners, modes, order and times are fixed (times to
# SOURCE_DATE_EPOCH), so that the same build makes the same bytes for anyone, anywhere.
# Usage: cmake -D BUILD_DIR=... -D TARBALL=... -D COMPONENTS=... -D SOURCE_DATE_EPOCH=... -P make_tarball.cmake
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
if(NOT SOURCE_DATE_EPOCH)
  string(TIMESTAMP SOURCE_DATE_EPOCH "%s")
endif()
execute_process(
  COMMAND tar --create --format=gnu --sort=name --owner=0 --group=0 --numeric-owner --mode=u=rwX,go=rX
              --mtime=@${SOURCE_DATE_EPOCH} --directory=${stage} ${name}
  COMMAND gzip -9n
  OUTPUT_FILE ${TARBALL}
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${stage})
