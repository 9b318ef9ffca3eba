# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Installation on Windows: everything in one folder, zipped as it is, and an installer.
include(${CMAKE_CURRENT_LIST_DIR}/manual_text.cmake)
install(TARGETS pellumar RUNTIME DESTINATION .)
install(FILES README.md LICENSE ${PROJECT_BINARY_DIR}/pellumar.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_SYSTEM_NAME win32)
endif()
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_STRIP_FILES ON)

# The installer: the same files in bin\ of Program Files\Pellumar, and the PATH
# helper, which adds that folder to the machine's PATH and takes it out on uninstall,
# beside the uninstaller, outside bin\, so that it is no command.
install(TARGETS pellumar RUNTIME DESTINATION bin COMPONENT installer EXCLUDE_FROM_ALL)
install(TARGETS pellumar_path RUNTIME DESTINATION . COMPONENT installer EXCLUDE_FROM_ALL)
install(FILES README.md LICENSE ${PROJECT_BINARY_DIR}/pellumar.txt DESTINATION bin COMPONENT installer
        EXCLUDE_FROM_ALL)
list(APPEND CPACK_GENERATOR NSIS)
# The NSIS commands below hold quotes, which CPackConfig.cmake must keep as they are.
set(CPACK_VERBATIM_VARIABLES TRUE)
set(CPACK_PACKAGE_VENDOR "the Pellumar authors")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Pellumar)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Pellumar)
set(CPACK_NSIS_DISPLAY_NAME Pellumar)
set(CPACK_NSIS_PACKAGE_NAME Pellumar)
set(CPACK_NSIS_PUBLISHER "the Pellumar authors")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MENU_LINKS bin/pellumar.exe Pellumar)
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\pellumar.exe)
# The PATH entry added is recorded beside the install folder that CPack records, so
# that the uninstaller takes out that very entry, however it was started (by another
# drive's path to the same folder, say); then the vendor's key goes too, when empty.
set(vendor_key "Software\\the Pellumar authors")
string(CONCAT CPACK_NSIS_EXTRA_INSTALL_COMMANDS
  "WriteRegStr SHCTX '${vendor_key}\\Pellumar' 'PathEntry' '$INSTDIR\\bin'\n"
  "ExecWait '\"$INSTDIR\\pellumar-path.exe\" add \"$INSTDIR\\bin\"'")
string(CONCAT CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
  "ReadRegStr $0 SHCTX '${vendor_key}\\Pellumar' 'PathEntry'\n"
  "StrCmp $0 '' 0 +2\n"
  "StrCpy $0 '$INSTDIR\\bin'\n"
  "ExecWait '\"$INSTDIR\\pellumar-path.exe\" remove \"$0\"'\n"
  "DeleteRegKey SHCTX '${vendor_key}\\Pellumar'\n"
  "DeleteRegKey /ifempty SHCTX '${vendor_key}'")
