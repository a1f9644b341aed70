# The user's entry: `make test` sets up everything a fresh Debian 12 or 13 machine lacks,
# builds and runs the suite.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build test run clean

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Opens the program's window.
run: build
	$(BUILD_DIR)/app/tarvilon

clean:
	rm -rf $(BUILD_DIR)
