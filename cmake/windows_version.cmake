# tarvilon_windows_version(<target> <description>): gives a Windows program
# the version information Explorer shows in its properties and tooltips
# (product, description, company, version, copyright). The version is the
# project's, which packaging/release.cmake holds to the changelog's latest
# entry; the copyright is LICENSE's.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE _copyright REGEX "^Copyright \\(c\\) ")
if(NOT _copyright)
  message(FATAL_ERROR "LICENSE has no copyright line")
endif()
set(TARVILON_COPYRIGHT_LINE "${_copyright}")
string(REPLACE "(c)" "\\251" TARVILON_COPYRIGHT "${_copyright}")  # the sign, in the resource's code page
set(TARVILON_COMPANY "The tarvilon developers")
set(TARVILON_VERSION_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/windows_version.rc.in CACHE INTERNAL "")

function(tarvilon_windows_version target description)
  set(TARVILON_DESCRIPTION "${description}")
  set(TARVILON_FILE_NAME "${target}.exe")
  set(TARVILON_INTERNAL_NAME "${target}")
  set(rc ${PROJECT_BINARY_DIR}/windows_version/${target}.rc)
  configure_file(${TARVILON_VERSION_TEMPLATE} ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
