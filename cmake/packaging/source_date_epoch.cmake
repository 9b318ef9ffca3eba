# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Packages hold the time of the last commit of PELLUMAR_SOURCE_DIR, not the build's,
# so that the same sources make the same bytes: SOURCE_DATE_EPOCH, which cpack honours
# and the tarball script reads. One already in the environment wins; sources without git
# history leave it unset.
# Included when a package is made, so that it follows every new commit.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${PELLUMAR_SOURCE_DIR}
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed AND epoch)
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  endif()
endif()
