# The protections a Debian package's programs are built with: checked
# buffer functions, stack canaries, format strings that cannot be outside
# input, and the dynamic linker's tables read-only once the program is
# loaded (every symbol bound at start-up, so none of them can be redirected
# later). Not under the sanitizers, which check the same and more, and the
# buffer checks only where the code is optimised, as glibc requires.
#
# Linux only: on Windows the stack and buffer checks need libssp, which the
# ZIP does not carry, and the PE loader has no lazy binding to turn off.
option(TARVILON_HARDEN "Build with the hardening flags of a Debian package" ON)
if(NOT TARVILON_HARDEN OR TARVILON_SANITIZE OR TARVILON_SANITIZE_THREAD OR TARVILON_FUZZ OR WIN32)
  return()
endif()

target_compile_options(tarvilon_build_flags INTERFACE
  -fstack-protector-strong -Wformat -Werror=format-security
  $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
target_link_options(tarvilon_build_flags INTERFACE -Wl,-z,relro -Wl,-z,now)
