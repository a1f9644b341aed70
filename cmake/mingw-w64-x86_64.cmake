# Cross build for 64-bit Windows with Debian's mingw-w64 compiler:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The posix thread model of the compiler is the one whose standard library has
# std::mutex and std::thread (GoogleTest needs them). Everything is linked
# statically, the C++ run time and winpthread included, so an .exe runs with
# nothing but Windows' own DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest runs the programs under wine, in a wine prefix of the build's own (made
# once per build by the test fixture `wine_prefix`, never in ~/.wine), without
# wine's debug chatter and without its offer to install Mono and Gecko. Wine
# names Linux files in the locale's encoding: outside a UTF-8 locale (a bare
# LANG=C, as on many CI machines) no Russian name can be made, so the tests
# run in C.UTF-8 whatever the caller's locale (English texts of wine's own).
set(TARVILON_WINE_ENVIRONMENT
  WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix
  WINEDEBUG=-all
  WINEDLLOVERRIDES=mscoree,mshtml=
  LC_ALL=C.UTF-8)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${TARVILON_WINE_ENVIRONMENT} wine)
