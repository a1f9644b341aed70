# tarvilon_form_table(<target> <file.ui>): generates form_<stem>.h, the
# constant table of the form's layout (toolkit/form_layout.h), from the Qt
# Designer file at build time and lets <target> include it. The generator is a
# Python program of the build host, so a cross build runs it as it is.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# For callers in every folder: find_package's results are the including folder's.
set(TARVILON_PYTHON ${Python3_EXECUTABLE} CACHE INTERNAL "The build host's Python")
set(TARVILON_FORM_TABLE_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/ui_to_form_table.py CACHE INTERNAL "")

function(tarvilon_form_table target ui)
  cmake_path(ABSOLUTE_PATH ui BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  cmake_path(GET ui STEM stem)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/form_tables)
  set(table ${folder}/form_${stem}.h)
  add_custom_command(
    OUTPUT ${table}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${TARVILON_PYTHON} ${TARVILON_FORM_TABLE_GENERATOR} ${ui} ${table}
    DEPENDS ${ui} ${TARVILON_FORM_TABLE_GENERATOR}
    COMMENT "Form table from ${stem}.ui"
    VERBATIM)
  target_sources(${target} PRIVATE ${table})
  target_include_directories(${target} PUBLIC ${folder})
endfunction()
