# The user's entry: `make test` sets up everything a fresh Debian 12 or 13 machine lacks,
# builds and runs the suite.
BUILD_DIR ?= build
WINDOWS_BUILD_DIR ?= build-windows
JOBS ?= $(shell nproc)
# Under CI (CI=true) every warning is an error; said to CMake each time, so
# that every configure of a tree agrees.
WERROR ?= $(if $(CI),ON,OFF)

.PHONY: deps configure build test run clean windows test-windows

deps:
	scripts/install-deps

configure: deps
	cmake --preset default -B $(BUILD_DIR) -DTARVILON_WERROR=$(WERROR)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Opens the program's window.
run: build
	$(BUILD_DIR)/app/tarvilon

# The Windows build (cross-compiled with mingw-w64), its ZIP
# $(WINDOWS_BUILD_DIR)/tarvilon-<version>-win64.zip, and its installer
# $(WINDOWS_BUILD_DIR)/tarvilon-<version>-win64-setup.exe.
windows: deps
	cmake --preset windows -B $(WINDOWS_BUILD_DIR) -DTARVILON_WERROR=$(WERROR)
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)
	cd $(WINDOWS_BUILD_DIR) && cpack

# The Windows suite, under wine.
test-windows: windows
	ctest --test-dir $(WINDOWS_BUILD_DIR) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(WINDOWS_BUILD_DIR)
