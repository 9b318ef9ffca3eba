# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Writes the page's service worker (cmake -P): it lists every file of the page in
# PAGE_DIR (FILES, separated by commas) and names its cache by their content, so that
# a page with any file changed brings a new worker and a new cache.
# Usage: cmake -DPAGE_DIR=DIR -DFILES=a,b,c -DTEMPLATE=IN -DOUTPUT=OUT -P web_service_worker.cmake
string(REPLACE "," ";" files "${FILES}")
set(digests "")
set(PAGE_FILES "\"./\"")
foreach(name IN LISTS files)
  file(SHA256 "${PAGE_DIR}/${name}" digest)
  string(APPEND digests "${name} ${digest}\n")
  string(APPEND PAGE_FILES ", \"${name}\"")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING "${version}" 0 16 PAGE_VERSION)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
