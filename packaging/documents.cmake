# The documents installed beside the programs: the manual pages, the changelog
# and the licence in Debian's machine-readable copyright format. Manual pages
# and changelog are compressed as Debian wants them (gzip -9, no timestamp).

# tarvilon-cli(1) is made from the program's own --help and --version, so it
# cannot drift from the program; tarvilon-cli.h2m adds the sections --help
# lacks. help2man runs the program, so a cross build goes without the page.
# Its locale C.UTF-8 keeps the Russian letters of the .h2m file (help2man's
# default, C, turns them into "?") and writes the date in English.
# Without help2man the build of the programs alone (`make run`) still
# works; building the page, which the whole build does, fails and says why.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(TARVILON_HELP2MAN help2man)
  if(TARVILON_HELP2MAN)
    set(make_page ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TARVILON_RELEASE_EPOCH}
      ${TARVILON_HELP2MAN} --no-info --locale=C.UTF-8
      "--name=encipher and decipher Windows-1251 text by a fixed substitution"
      --include=${CMAKE_CURRENT_SOURCE_DIR}/tarvilon-cli.h2m
      --output=tarvilon-cli.1 $<TARGET_FILE:tarvilon-cli>)
  else()
    set(make_page ${CMAKE_COMMAND} -E echo
      "help2man is missing (it makes the manual page of tarvilon-cli): scripts/install-deps test installs it"
      COMMAND ${CMAKE_COMMAND} -E false)
  endif()
  add_custom_command(OUTPUT tarvilon-cli.1
    COMMAND ${make_page}
    DEPENDS tarvilon-cli tarvilon-cli.h2m
    COMMENT "Making the manual page tarvilon-cli(1) from tarvilon-cli --help"
    VERBATIM)
  set(_man_pages tarvilon-cli.1)
  set(_component_of_tarvilon-cli.1 cli)
endif()
# tarvilon(1) is written by hand; only its version and date are put in.
configure_file(tarvilon.1.in tarvilon.1 @ONLY)
list(APPEND _man_pages tarvilon.1)
set(_component_of_tarvilon.1 window)

# file.gz from file in the build folder, or from a source file.
function(tarvilon_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${source} ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()
set(_compressed)
foreach(page IN LISTS _man_pages)
  tarvilon_gzip(${CMAKE_CURRENT_BINARY_DIR}/${page} ${page}.gz)
  list(APPEND _compressed ${page}.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT ${_component_of_${page}})
endforeach()
tarvilon_gzip(${CMAKE_CURRENT_SOURCE_DIR}/changelog changelog.gz)
add_custom_target(tarvilon_documents ALL DEPENDS ${_compressed} changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
  COMPONENT documents)

# The copyright file, in Debian's machine-readable format: the source
# package's own, debian/copyright, which tests/packaging/install_test.sh holds
# to LICENSE word for word.
install(FILES ${PROJECT_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
  COMPONENT documents)
