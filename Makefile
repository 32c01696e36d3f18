# Front door for people: every target installs what it needs first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PRESET ?= debug
BUILD_DIR = $(if $(filter release,$(PRESET)),build-release,$(if $(filter asan,$(PRESET)),build-asan,build))

.PHONY: deps configure build test test-asan play sim bench clean web-deps web serve-web test-web install package test-package

deps:
	@./scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then cmake --preset $(PRESET) -DSKYHOP_WERROR=$(if $(CI),ON,OFF) >/dev/null; fi

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD_DIR) -j $(JOBS) --output-on-failure

# The sanitizer tree is clang's, shared with the fuzzers (scripts/fuzz) and the soak.
test-asan:
	@SKYHOP_FUZZ_DEPS=1 $(MAKE) --no-print-directory test PRESET=asan

play: build
	@./$(BUILD_DIR)/bin/skyhop $(ARGS)

sim: build
	@./$(BUILD_DIR)/bin/skyhop-sim $(ARGS)

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@./scripts/bench-report

# Installs the desktop game, its content, desktop entry, icons and metainfo under PREFIX.
PREFIX ?= /usr/local
install:
	@$(MAKE) --no-print-directory build PRESET=release
	@cmake --install build-release --prefix $(PREFIX)

# The Debian package (build-package/skyhop_*.deb), built for /usr.
package:
	@SKYHOP_PACKAGE_DEPS=1 ./scripts/install-deps
	@if [ ! -f build-package/build.ninja ]; then cmake --preset package -DSKYHOP_WERROR=$(if $(CI),ON,OFF) >/dev/null; fi
	@cmake --build build-package --target skyhop skyhop_packaging_docs -j $(JOBS)
	@cd build-package && cpack -G DEB >/dev/null && ls -1 $$PWD/skyhop_*.deb

test-package: package
	@./scripts/test-package build-package

# The game as a web page (WebAssembly). WEB_PRESET=web-debug for a debug build.
WEB_PRESET ?= web-release
WEB_BUILD_DIR = build-$(WEB_PRESET)
export NODE_PATH ?= /usr/share/nodejs

web-deps:
	@SKYHOP_WEB_DEPS=1 ./scripts/install-deps
	@# SDL2 and Box2D for the web take minutes to build and never change between runs: they are
	@# kept outside the clone, under the user's cache folder, in a folder named by their versions.
	@# A link to an older key's folder is moved to the new one rather than rebuilt in place.
	@cache="$${XDG_CACHE_HOME:-$$HOME/.cache}/skyhop/$$(./scripts/web-deps --cache-key)"; \
	if [ ! -e build-web-deps ] || { [ -L build-web-deps ] && [ "$$(readlink build-web-deps)" != "$$cache" ]; }; then \
	  mkdir -p "$$cache" && ln -sfn "$$cache" build-web-deps; fi
	@./scripts/web-deps build-web-deps

web: web-deps
	@if [ ! -f $(WEB_BUILD_DIR)/build.ninja ]; then emcmake cmake --preset $(WEB_PRESET) -DSKYHOP_WERROR=$(if $(CI),ON,OFF) >/dev/null; fi
	@cmake --build $(WEB_BUILD_DIR) --target skyhop_web_page -j $(JOBS)
	@echo "web: the page is in $(WEB_BUILD_DIR)/site"

serve-web: web
	@./scripts/serve-web $(WEB_BUILD_DIR)/site

test-web: web
	@./scripts/test-web $(WEB_BUILD_DIR)/site

clean:
	rm -rf build build-release build-asan build-fuzz build-package build-web-debug build-web-release
