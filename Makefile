# The user's entry: `make run` and `make test` set up everything a fresh
# Debian 12 or 13 machine lacks, build, and open the window or run the suite.
# Each target installs only the groups of scripts/install-deps it needs.
BUILD_DIR ?= build
WINDOWS_BUILD_DIR ?= build-windows
JOBS ?= $(shell nproc)
# Under CI (CI=true) every warning is an error; said to CMake each time, so
# that every configure of a tree agrees.
WERROR ?= $(if $(CI),ON,OFF)

.PHONY: programs run configure build test windows test-windows clean

# The two programs alone, without the suite: a new build folder is made
# without the tests (no GoogleTest, no Qt Test needed); one that has them
# keeps them.
programs:
	scripts/install-deps run
	cmake --preset default -B $(BUILD_DIR) -DTARVILON_WERROR=$(WERROR) \
	  $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DBUILD_TESTING=OFF)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tarvilon tarvilon-cli

# Opens the program's window.
run: programs
	$(BUILD_DIR)/app/tarvilon

configure:
	scripts/install-deps run test
	cmake --preset default -B $(BUILD_DIR) -DTARVILON_WERROR=$(WERROR) -DBUILD_TESTING=ON

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The Windows build (cross-compiled with mingw-w64), its ZIP
# $(WINDOWS_BUILD_DIR)/tarvilon-<version>-win64.zip, and its installer
# $(WINDOWS_BUILD_DIR)/tarvilon-<version>-win64-setup.exe. Under test-windows
# it installs the Windows suite's packages too, in the same run of apt-get.
WINDOWS_GROUPS = windows
test-windows: WINDOWS_GROUPS = windows test-windows
windows:
	scripts/install-deps $(WINDOWS_GROUPS)
	cmake --preset windows -B $(WINDOWS_BUILD_DIR) -DTARVILON_WERROR=$(WERROR)
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)
	cd $(WINDOWS_BUILD_DIR) && cpack

# The Windows suite, under wine.
test-windows: windows
	ctest --test-dir $(WINDOWS_BUILD_DIR) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(WINDOWS_BUILD_DIR)
