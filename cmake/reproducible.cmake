# The same source gives the same programs wherever and whenever it is built:
# no build folder in them (debug information, __FILE__ of asserts and
# generated sources), and on Windows no link time in the PE header.
# The dates that packages carry are the changelog's (packaging/release.cmake).
#
# The build folder is named before the source folder's own mapping can apply
# to it when it lies inside the source (GCC takes the last mapping that
# matches).
add_compile_options(
  -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
  -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
if(WIN32)
  # A zero time stamp, as reproducible builds of PE files have it.
  add_link_options(-Wl,--no-insert-timestamp)
endif()
