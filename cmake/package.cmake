# The release ZIP: quorvil-<version>-win64.zip or -win32.zip, made by cpack in a Windows build folder.
# Everything sits at the top of one folder so a level designer can unpack it and start the programs.

if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(QUORVIL_PACKAGE_ARCH win64)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i[3-6]86|x86)$")
  set(QUORVIL_PACKAGE_ARCH win32)
else()
  message(FATAL_ERROR "no release package for the processor '${CMAKE_SYSTEM_PROCESSOR}'")
endif()

install(TARGETS quorvil RUNTIME DESTINATION .)
# The stand-in lets people try Quorvil without the editor.
install(TARGETS standin-editor RUNTIME DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/standin/levels/ DESTINATION levels FILES_MATCHING PATTERN "*.json")
install(FILES ${PROJECT_SOURCE_DIR}/docs/user-guide.html ${PROJECT_SOURCE_DIR}/docs/screenshot.png
              ${PROJECT_SOURCE_DIR}/docs/adjoin-before.png ${PROJECT_SOURCE_DIR}/docs/adjoin-after.png
              ${PROJECT_SOURCE_DIR}/docs/search-report.png ${PROJECT_SOURCE_DIR}/docs/search-report-join.png
              DESTINATION .)
configure_file(${PROJECT_SOURCE_DIR}/docs/README.txt.in ${CMAKE_CURRENT_BINARY_DIR}/package/README.txt @ONLY
               NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/package/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME quorvil)
set(CPACK_PACKAGE_VENDOR "Quorvil")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME quorvil-${PROJECT_VERSION}-${QUORVIL_PACKAGE_ARCH})
# Unpacking gives one folder named like the ZIP rather than loose files.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
