# tarvilon_windows_resources(<target>): links the program's Windows resources
# into <target>: the icon, drawn as an .ico by make-icon.py at build time from
# the same picture as tarvilon.png, and the manifest.
set(TARVILON_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")

function(tarvilon_windows_resources target)
  set(folder ${PROJECT_BINARY_DIR}/windows_resources)
  set(TARVILON_ICO ${folder}/tarvilon.ico)
  set(TARVILON_MANIFEST ${TARVILON_RESOURCES_DIR}/tarvilon.manifest)
  if(NOT TARGET tarvilon_windows_icon)
    add_custom_command(
      OUTPUT ${TARVILON_ICO}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${TARVILON_PYTHON} ${TARVILON_RESOURCES_DIR}/make-icon.py --ico ${TARVILON_ICO}
      DEPENDS ${TARVILON_RESOURCES_DIR}/make-icon.py
      COMMENT "The Windows icon"
      VERBATIM)
    add_custom_target(tarvilon_windows_icon DEPENDS ${TARVILON_ICO})
    configure_file(${TARVILON_RESOURCES_DIR}/tarvilon.rc.in ${folder}/tarvilon.rc @ONLY)
    set_source_files_properties(${folder}/tarvilon.rc PROPERTIES
      OBJECT_DEPENDS "${TARVILON_ICO};${TARVILON_MANIFEST}")
  endif()
  target_sources(${target} PRIVATE ${folder}/tarvilon.rc)
  add_dependencies(${target} tarvilon_windows_icon)
endfunction()
