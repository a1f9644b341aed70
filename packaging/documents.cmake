# The documents installed beside the programs: the manual pages in English
# and in Russian, the changelog and the licence in Debian's machine-readable
# copyright format. Manual pages and changelog are compressed as Debian
# wants them (gzip -9, no timestamp).

# The Russian letters on the English pages, transliterated where the device
# has no Cyrillic (cyrillic_fallbacks.roff).
file(READ cyrillic_fallbacks.roff TARVILON_CYRILLIC_FALLBACKS)

# tarvilon-cli(1) is made from the program's own --help and --version, so it
# cannot drift from the program; tarvilon-cli.h2m adds the sections --help
# lacks. help2man runs the program, so a cross build goes without the page.
# Its locale C.UTF-8 keeps the Russian letters of the .h2m file (help2man's
# default, C, turns them into "?") and writes the date in English; help2man
# drops LANGUAGE, so the program speaks English whatever the build's caller
# speaks. The Russian page is made the same way from the program's Russian
# help and tarvilon-cli.ru.h2m, in a ru_RU.UTF-8 locale the build makes for
# itself (make_locale.sh), since a build machine need have none.
set(_man_pages)
if(NOT CMAKE_CROSSCOMPILING)
  # Without help2man or the Russian locale's source the build of the programs
  # alone (`make run`) still works; building the pages, which the whole build
  # does, fails and says why.
  find_program(TARVILON_HELP2MAN help2man)
  if(NOT TARVILON_HELP2MAN)
    set(_missing "help2man is missing (it makes the manual pages of tarvilon-cli)")
  elseif(NOT EXISTS /usr/share/i18n/locales/ru_RU)
    set(_missing "/usr/share/i18n/locales/ru_RU is missing (the Russian manual page of tarvilon-cli is made in "
      "that locale; the package locales has it)")
  endif()
  configure_file(tarvilon-cli.h2m tarvilon-cli.h2m @ONLY)
  set(_locales ${CMAKE_CURRENT_BINARY_DIR}/locales)
  if(DEFINED _missing)
    string(CONCAT _missing ${_missing} ": scripts/install-deps test installs it")
    set(make_page ${CMAKE_COMMAND} -E echo "${_missing}" COMMAND ${CMAKE_COMMAND} -E false)
    set(make_russian_page ${make_page})
  else()
    set(make_page ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TARVILON_RELEASE_EPOCH}
      ${TARVILON_HELP2MAN} --no-info --locale=C.UTF-8
      "--name=encipher and decipher Windows-1251 text by a fixed substitution"
      --include=${CMAKE_CURRENT_BINARY_DIR}/tarvilon-cli.h2m
      --output=tarvilon-cli.1 $<TARGET_FILE:tarvilon-cli>)
    set(make_russian_page ${CMAKE_COMMAND} -E make_directory ru
      COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TARVILON_RELEASE_EPOCH} LOCPATH=${_locales}
      ${TARVILON_HELP2MAN} --no-info --locale=ru_RU.UTF-8
      --include=${CMAKE_CURRENT_SOURCE_DIR}/tarvilon-cli.ru.h2m
      --output=ru/tarvilon-cli.1 $<TARGET_FILE:tarvilon-cli>)
  endif()
  add_custom_command(OUTPUT tarvilon-cli.1
    COMMAND ${make_page}
    DEPENDS tarvilon-cli ${CMAKE_CURRENT_BINARY_DIR}/tarvilon-cli.h2m
    COMMENT "Making the manual page tarvilon-cli(1) from tarvilon-cli --help"
    VERBATIM)
  add_custom_command(OUTPUT ${_locales}/ru_RU.UTF-8/LC_CTYPE
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/make_locale.sh ${_locales} ru_RU.UTF-8
    DEPENDS make_locale.sh
    COMMENT "Making the locale ru_RU.UTF-8 for the Russian manual page"
    VERBATIM)
  add_custom_command(OUTPUT ru/tarvilon-cli.1
    COMMAND ${make_russian_page}
    DEPENDS tarvilon-cli tarvilon-cli.ru.h2m ${_locales}/ru_RU.UTF-8/LC_CTYPE tarvilon_catalogues
    COMMENT "Making the manual page tarvilon-cli(1) in Russian from tarvilon-cli --help"
    VERBATIM)
  list(APPEND _man_pages tarvilon-cli.1 ru/tarvilon-cli.1)
  set(_component_of_tarvilon-cli.1 cli)
endif()
# tarvilon(1) is written by hand, in English and in Russian; only its version
# and date are put in.
configure_file(tarvilon.1.in tarvilon.1 @ONLY)
configure_file(tarvilon.ru.1.in ru/tarvilon.1 @ONLY)
list(APPEND _man_pages tarvilon.1 ru/tarvilon.1)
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
  # ru/tarvilon.1 goes to man/ru/man1/tarvilon.1.gz, where man -L ru looks.
  cmake_path(GET page FILENAME name)
  cmake_path(GET page PARENT_PATH language)
  tarvilon_gzip(${CMAKE_CURRENT_BINARY_DIR}/${page} ${page}.gz)
  list(APPEND _compressed ${page}.gz)
  if(language)
    string(APPEND language /)
  endif()
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}man1
    COMPONENT ${_component_of_${name}})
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
