# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The page's zip: the page and all it loads, its manual among them, with the README and
# the license.
install(DIRECTORY ${page_dir}/ DESTINATION .)
install(FILES README.md LICENSE DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME pellumar-${PELLUMAR_VERSION}-web)
