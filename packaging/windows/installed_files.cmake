# Run by cpack before makensis (CPACK_PRE_BUILD_SCRIPTS): writes
# installed_files.nsh, the installer's list of what it installs and the
# uninstaller's of what it removes, from the staged installation. CPack's own
# lists (CPACK_NSIS_FULL_INSTALL, CPACK_NSIS_DELETE_FILES) follow the order in
# which the file system lists a folder, which differs between machines and so
# changes the installer's bytes; file(GLOB) sorts.
if(NOT CPACK_GENERATOR STREQUAL "NSIS")
  return()
endif()
set(stage "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${stage}" "${stage}/*")
file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE "${stage}" "${stage}/*")
list(REMOVE_ITEM folders ${files})

set(install "!macro INSTALL_FILES\n")
set(last_folder "-")
foreach(file IN LISTS files)
  get_filename_component(folder "${file}" DIRECTORY)
  if(NOT folder STREQUAL last_folder)
    if(folder STREQUAL "")
      string(APPEND install "  SetOutPath \"$INSTDIR\"\n")
    else()
      string(REPLACE "/" "\\" windows_folder "${folder}")
      string(APPEND install "  SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
    endif()
    set(last_folder "${folder}")
  endif()
  string(APPEND install "  File \"${stage}/${file}\"\n")
endforeach()
string(APPEND install "  SetOutPath \"$INSTDIR\"\n!macroend\n")

set(remove "!macro DELETE_FILES\n")
foreach(file IN LISTS files)
  string(REPLACE "/" "\\" windows_file "${file}")
  string(APPEND remove "  Delete \"$INSTDIR\\${windows_file}\"\n")
endforeach()
# The deepest folders first; RMDir keeps a folder that is not empty.
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  string(REPLACE "/" "\\" windows_folder "${folder}")
  string(APPEND remove "  RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
string(APPEND remove "!macroend\n")
file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/installed_files.nsh" "${install}${remove}")
