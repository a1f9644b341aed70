# Run by cpack once a package is made (CPACK_POST_BUILD_SCRIPTS): the ZIP is
# written anew in a fixed order with fixed dates and modes (fixed_zip.py).
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
  return()
endif()
foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND "${CPACK_TARVILON_PYTHON}" "${CPACK_TARVILON_FIXED_ZIP}"
      "${archive}" "${CPACK_TARVILON_RELEASE_EPOCH}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
