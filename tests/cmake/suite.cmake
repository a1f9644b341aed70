# The functions every folder of the suite defines its tests with.

# ctest's limit of a GUI test program, all its cases together: well past the
# limit of one case (tests/support/test_time_limit.h), whose watchdog names
# the case that hangs, and roomy for a machine busy with other builds.
set(TARVILON_GUI_TEST_TIMEOUT 600)

# A folder's sources of a program of the suite: those for every system, then
# those after POSIX or WINDOWS for that system alone. Names are relative to the
# calling folder.
function(tarvilon_test_sources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "POSIX;WINDOWS")
  if(WIN32)
    set(system_sources ${arg_WINDOWS})
  else()
    set(system_sources ${arg_POSIX})
  endif()
  target_sources(${target} PRIVATE ${arg_UNPARSED_ARGUMENTS} ${system_sources})
endfunction()

# A GoogleTest program of the suite. Natively each case is a test of its own.
# Under wine the program is one test (its output names a failing case): listing
# the cases would start wine while building, or when ctest starts, before the
# fixture `wine_prefix` has made the build's wine prefix that the tests run in.
function(tarvilon_add_gtest target label)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES LABELS ${label} FIXTURES_REQUIRED wine_prefix)
  else()
    gtest_discover_tests(${target} PROPERTIES LABELS ${label})
  endif()
endfunction()

# A Qt GUI test program on Qt's offscreen platform (TARVILON_GUI_TEST_ENVIRONMENT,
# tests/CMakeLists.txt): its cases one test.
function(tarvilon_gui_test name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE tarvilon_app Qt6::Widgets Qt6::Test tarvilon_test_time_limit)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    LABELS gui
    ENVIRONMENT "${TARVILON_GUI_TEST_ENVIRONMENT}"
    TIMEOUT ${TARVILON_GUI_TEST_TIMEOUT})
endfunction()
