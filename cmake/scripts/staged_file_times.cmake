# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Run by cpack once a package's files are staged (CPACK_PRE_BUILD_SCRIPTS): gives every
# staged file and folder the time SOURCE_DATE_EPOCH, since rpmbuild only lowers the
# times that are newer than it, and a file older than it would keep its own.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND find "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
