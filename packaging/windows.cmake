# The Windows packages, each with the Windows programs, the readme for users
# and the licence:
#   tarvilon-<version>-win64.zip        one folder of that name, to unpack anywhere;
#   tarvilon-<version>-win64-setup.exe  the installer (CPack's NSIS generator,
#                                       from windows/NSIS.template.in).
# The programs are linked statically, so nothing else needs to lie beside
# them. A program joins as soon as its target exists for Windows.
foreach(program IN ITEMS tarvilon tarvilon-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION .)
  endif()
endforeach()
# The documents as a Windows user opens them with a double click: text files
# with Windows line ends, the readme for users (windows/README.txt) and the
# licence.
file(READ ${CMAKE_CURRENT_LIST_DIR}/io.github.tarvilon.tarvilon.metainfo.xml _metainfo)
if(NOT _metainfo MATCHES "<url type=\"homepage\">([^<]+)</url>")
  message(FATAL_ERROR "the metainfo names no homepage")
endif()
set(TARVILON_HOMEPAGE "${CMAKE_MATCH_1}")
configure_file(windows/README.txt ${CMAKE_CURRENT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/README.txt ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME tarvilon)
set(CPACK_PACKAGE_VENDOR "tarvilon developers")
set(CPACK_PACKAGE_FILE_NAME tarvilon-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
# Built twice from the same source, the packages are the same bytes: fixed
# folder permissions, the release's date for cpack's tools
# (windows/cpack_project_config.cmake), the ZIP written anew in a fixed order
# (windows/fixed_zip.cmake), the installer's lists sorted (below).
include(${CMAKE_CURRENT_LIST_DIR}/reproducible_packages.cmake)
set(CPACK_TARVILON_RELEASE_EPOCH ${TARVILON_RELEASE_EPOCH})
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CPACK_TARVILON_PYTHON ${Python3_EXECUTABLE})
set(CPACK_TARVILON_FIXED_ZIP ${CMAKE_CURRENT_LIST_DIR}/windows/fixed_zip.py)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/windows/fixed_zip.cmake)

# The installer: our own template (CPack looks for NSIS.template.in in the
# module path first), which installs per user or for all users; see there.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/windows)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/windows/cpack_project_config.cmake)
# Its lists of files, in a fixed order (windows/installed_files.cmake).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/windows/installed_files.cmake)
set(CPACK_PACKAGE_INSTALL_DIRECTORY tarvilon)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY tarvilon)
set(CPACK_NSIS_PACKAGE_NAME "tarvilon ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME "tarvilon")
# The uninstall entry's link, and the installer's own version information.
set(CPACK_NSIS_URL_INFO_ABOUT "${TARVILON_HOMEPAGE}")
string(REPLACE "(c)" "©" CPACK_TARVILON_COPYRIGHT "${TARVILON_COPYRIGHT_LINE}")
set(CPACK_TARVILON_COMPANY "${TARVILON_COMPANY}")
# The Start menu's shortcut is named as the window's caption, from its layout.
file(READ ${PROJECT_SOURCE_DIR}/app/Unit1.ui _layout)
if(NOT _layout MATCHES "<property name=\"windowTitle\">[ \n]*<string[^>]*>([^<]+)</string>")
  message(FATAL_ERROR "app/Unit1.ui names no window caption")
endif()
set(CPACK_NSIS_SHORTCUT_NAME "${CMAKE_MATCH_1}")
# The installer's and the uninstaller's icon is the program's, which the
# build draws (app/resources/windows_resources.cmake); a build without the
# window keeps NSIS's own.
if(TARGET tarvilon)
  set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/windows_resources/tarvilon.ico)
  set(CPACK_NSIS_MUI_UNIICON ${CPACK_NSIS_MUI_ICON})
endif()
include(CPack)
