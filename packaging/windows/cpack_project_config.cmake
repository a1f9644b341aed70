# Read by cpack for each generator, before it installs and packs.

# The installer's file name ends in -setup, so that it and the ZIP differ by
# more than their extension.
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()

# The release's date for every tool cpack runs: strip writes it into each
# program's PE header (it would write the time of packing), makensis into
# the installer's.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_TARVILON_RELEASE_EPOCH}")
