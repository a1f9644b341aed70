# Run by cpack for a test, before it packs the ZIP (CPACK_PRE_BUILD_SCRIPTS):
# makes the staged folder's entries anew one by one, in the order
# CPACK_TARVILON_TEST_ORDER says (sorted or reversed, by name), and writes
# the order the file system then lists them in, as readdir gives it, to
# CPACK_TARVILON_TEST_LISTING. On tmpfs a folder lists its entries in the
# order they were made in (or its reverse); ext4 lists them by a hash of
# their names, whatever the order.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
  return()
endif()
set(stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
file(GLOB entries LIST_DIRECTORIES true RELATIVE "${stage}" "${stage}/*")
if(CPACK_TARVILON_TEST_ORDER STREQUAL "reversed")
  list(REVERSE entries)
endif()
file(MAKE_DIRECTORY "${stage}.aside")
foreach(entry IN LISTS entries)
  file(RENAME "${stage}/${entry}" "${stage}.aside/${entry}")
endforeach()
foreach(entry IN LISTS entries)
  file(RENAME "${stage}.aside/${entry}" "${stage}/${entry}")
endforeach()
file(REMOVE "${stage}.aside")
execute_process(COMMAND ls -U -A "${stage}" OUTPUT_FILE "${CPACK_TARVILON_TEST_LISTING}" COMMAND_ERROR_IS_FATAL ANY)
