# The Windows package: a ZIP, tarvilon-<version>-win64.zip, with the Windows
# programs and the README in one folder of that name. The programs are
# linked statically, so nothing else needs to lie beside them. A program joins
# as soon as its target exists for Windows.
foreach(program IN ITEMS tarvilon tarvilon-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION .)
  endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tarvilon)
set(CPACK_PACKAGE_VENDOR "tarvilon")
set(CPACK_PACKAGE_FILE_NAME tarvilon-${PROJECT_VERSION}-win64)
set(CPACK_STRIP_FILES ON)
include(CPack)
