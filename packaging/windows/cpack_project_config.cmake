# Read by cpack for each generator: the installer's file name ends in -setup,
# so that it and the ZIP differ by more than their extension.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
