# The Debian package of both programs: `cpack -G DEB` in the build folder.
# tests/packaging/deb_package_test.sh builds it and runs lintian on it.
set(TARVILON_PACKAGE_MAINTAINER "tarvilon developers <tarvilon@tarvilon.invalid>"
  CACHE STRING "The package's Maintainer field, \"Name <address>\": whoever builds the package for others puts their own")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvilon)
set(CPACK_PACKAGE_VENDOR "tarvilon")
set(CPACK_PACKAGE_CONTACT "${TARVILON_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVILON_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "encipher and decipher Windows-1251 text by a fixed substitution")
# The extended description: lines of at most 80 characters, paragraphs
# separated by an empty line.
file(READ description CPACK_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/description)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the Qt and C++ run-time libraries the programs link
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, fonts-urw-base35, fonts-dejavu-core")
# The permissions Debian expects whatever the builder's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
include(CPack)
