# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The page's zip: the page and all it loads, with the README, the manual and the license.
include(${CMAKE_CURRENT_LIST_DIR}/manual_text.cmake)
install(DIRECTORY ${page_dir}/ DESTINATION .)
install(FILES README.md LICENSE ${PROJECT_BINARY_DIR}/pellumar.txt DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME pellumar-${PROJECT_VERSION}-web)
