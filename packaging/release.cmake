# The release this build is, from the latest entry of the changelog: its
# version, which must be the project's, and its date, which the manual pages
# carry so that building again gives the same pages.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/changelog)
file(STRINGS changelog _changelog_lines)
list(GET _changelog_lines 0 _latest_heading)
if(NOT _latest_heading MATCHES "^tarvilon \\(([^)]+)\\) ")
  message(FATAL_ERROR "packaging/changelog does not start with an entry: ${_latest_heading}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(WARNING "packaging/changelog: the latest entry is for ${CMAKE_MATCH_1}, the project is "
    "${PROJECT_VERSION}; a new version needs an entry there and a <release> in the metainfo")
endif()
foreach(_line IN LISTS _changelog_lines)
  if(_line MATCHES "^ -- .*>  (.+)$")
    set(_latest_date "${CMAKE_MATCH_1}")
    break()
  endif()
endforeach()
if(NOT DEFINED _latest_date)
  message(FATAL_ERROR "packaging/changelog: the latest entry has no trailer line with its date")
endif()

# Seconds since 1970 for help2man (SOURCE_DATE_EPOCH), "December 2026", and
# "05.12.2026", the date as help2man writes it on a Russian page.
execute_process(COMMAND date -u -d "${_latest_date}" +%s
  OUTPUT_VARIABLE TARVILON_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -d "${_latest_date}" "+%B %Y"
  OUTPUT_VARIABLE TARVILON_RELEASE_MONTH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -d "${_latest_date}" "+%d.%m.%Y"
  OUTPUT_VARIABLE TARVILON_RELEASE_DAY OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
