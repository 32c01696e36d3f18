# Front door for people: every target installs what it needs first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PRESET ?= debug
BUILD_DIR = $(if $(filter release,$(PRESET)),build-release,$(if $(filter asan,$(PRESET)),build-asan,build))

.PHONY: deps configure build test test-asan play sim bench clean

deps:
	@./scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then cmake --preset $(PRESET) -DSKYHOP_WERROR=$(if $(CI),ON,OFF) >/dev/null; fi

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD_DIR) -j $(JOBS) --output-on-failure

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

play: build
	@./$(BUILD_DIR)/bin/skyhop $(ARGS)

sim: build
	@./$(BUILD_DIR)/bin/skyhop-sim $(ARGS)

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@./build-release/bin/skyhop_bench

clean:
	rm -rf build build-release build-asan
