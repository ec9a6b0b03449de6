# Thin front over CMake. `make play` and `make test` install what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# The browser build needs a native font tool and icon tool, and emcc needs
# Debian's Node.js modules.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs
BROWSER_TEST_DEPS := tests/browser/node_modules/.package-lock.json

.PHONY: play build test clean web serve fuzz soak bench deb windows

FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 1
SOAK_GAMES ?= 10000
SOAK_TWIN_RUNS ?= 200
# The fuzzer is built by clang apart from the test build; without clang or
# libFuzzer the script leaves it out and the test suite runs without it.
FUZZER := $(CURDIR)/build-fuzz/key_script_fuzzer
SESSION_FUZZER := $(CURDIR)/build-fuzz/session_reader_fuzzer

play: build
	./build/driftbox

build:
	./tools/install-deps.sh play
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

# Beside the test build, these builds replay the session corpus
# (tests/sessions) in make test: the release build, the page's build under
# Node.js and one for a big-endian machine (s390x, run under qemu-user).
RELEASE_REPLAYER := $(CURDIR)/build-rel/driftbox
NODE_REPLAYER := $(CURDIR)/build-web/node/driftbox_replay.js
S390X_REPLAYER := $(CURDIR)/build-s390x/driftbox_replay

test:
	./tools/install-deps.sh test
	$(MAKE) web $(BROWSER_TEST_DEPS)
	$(EMSCRIPTEN_ENV) cmake --build build-web --target driftbox_replay -j $(JOBS)
	$(MAKE) windows
	./tests/fuzz/build_fuzzer.sh build-fuzz
	cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build build-rel --target driftbox -j $(JOBS)
	cmake -S . -B build-s390x -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake -DDRIFTBOX_DESKTOP=OFF -DDRIFTBOX_PNG=OFF \
		-DDRIFTBOX_FONT_TOOL=$(CURDIR)/build-webtool/psf_to_cpp
	cmake --build build-s390x --target driftbox_replay -j $(JOBS)
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DDRIFTBOX_SANITIZE=ON -DDRIFTBOX_TESTS=ON \
		-DDRIFTBOX_BROWSER_TEST=ON -DDRIFTBOX_FUZZER=$$(test -x $(FUZZER) && echo $(FUZZER)) \
		-DDRIFTBOX_SESSION_FUZZER=$$(test -x $(SESSION_FUZZER) && echo $(SESSION_FUZZER)) \
		-DDRIFTBOX_RELEASE_REPLAYER=$(RELEASE_REPLAYER) -DDRIFTBOX_NODE_REPLAYER=$(NODE_REPLAYER) \
		-DDRIFTBOX_S390X_REPLAYER=$(S390X_REPLAYER) \
		-DDRIFTBOX_WINDOWS_EXE=$(CURDIR)/build-windows/driftbox.exe $(CMAKE_FLAGS)
	cmake --build build-test -j $(JOBS)
	ctest --test-dir build-test --output-on-failure -j $(JOBS)
	@echo "The page's figures (BrowserPage.PlaysInHeadlessChromium):"
	@sed -n '/Test: BrowserPage.PlaysInHeadlessChromium$$/,/^Test time/s/^# /  /p' \
		build-test/Testing/Temporary/LastTest.log

web:
	./tools/install-deps.sh web
	cmake -S . -B build-webtool -DCMAKE_BUILD_TYPE=Release -DDRIFTBOX_DESKTOP=OFF
	cmake --build build-webtool --target psf_to_cpp make_icon -j $(JOBS)
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
		-DDRIFTBOX_FONT_TOOL=$(CURDIR)/build-webtool/psf_to_cpp \
		-DDRIFTBOX_ICON_TOOL=$(CURDIR)/build-webtool/make_icon
	$(EMSCRIPTEN_ENV) cmake --build build-web -j $(JOBS)

# The Windows program, cross-built with MinGW-w64 and a static SDL built from
# Debian's own source: build-windows/driftbox.exe and the zip beside it.
windows:
	./tools/install-deps.sh windows build-windows
	JOBS=$(JOBS) ./tools/build-windows.sh build-windows

# `make serve PORT=8080` when 8000 is taken.
PORT ?= 8000
serve: web
	node tools/serve-web.mjs build-web/site "$(PORT)"

# Playwright-core as pinned in the lock file; it drives Debian's Chromium.
$(BROWSER_TEST_DEPS): tests/browser/package.json tests/browser/package-lock.json
	cd tests/browser && npm ci --no-audit --no-fund

fuzz:
	./tools/install-deps.sh fuzz
	./tests/fuzz/build_fuzzer.sh build-fuzz
	test -x $(FUZZER)
	./tests/fuzz/run_fuzzer.sh $(FUZZER) $(FUZZ_SECONDS) build-fuzz $(FUZZ_JOBS)
	./tests/fuzz/run_fuzzer.sh $(SESSION_FUZZER) $(FUZZ_SECONDS) build-fuzz/sessions $(FUZZ_JOBS)

soak:
	./tools/install-deps.sh play
	cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build build-rel --target driftbox_soak driftbox_poll_twin_soak -j $(JOBS)
	./build-rel/driftbox_soak $(SOAK_GAMES)
	./build-rel/driftbox_poll_twin_soak $(SOAK_TWIN_RUNS)

# The desktop program measured against its goals under a private Xvfb, in a
# release build of its own, with its start-up also timed on Wayland and under
# Wine; prints one table (BENCH_RUNS sessions, default 3).
bench:
	./tools/install-deps.sh bench
	$(MAKE) windows
	cmake --build build-windows --target driftbox_minimal_window -j $(JOBS)
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build build-bench --target driftbox driftbox_bench driftbox_minimal_window -j $(JOBS)
	./bench/run_bench.sh build-bench
	./bench/records_bench.sh build-bench

# The Debian package, built by Debian's tools in build-deb/ (the tree stays
# clean), checked with lintian and installed into a throwaway root.
deb:
	./tools/install-deps.sh deb
	./tools/build-deb.sh build-deb

clean:
	rm -rf build build-test build-web build-webtool build-fuzz build-rel build-s390x build-bench build-deb \
		build-windows tests/browser/node_modules

# `make install PREFIX=/usr DESTDIR=/tmp/stage`: the binary, its desktop entry,
# icons and manual page.
PREFIX ?= /usr/local
.PHONY: install uninstall
install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# `make uninstall`, with the PREFIX and DESTDIR that make install was given.
uninstall: build
	cmake -DBUILD=build -DPREFIX="$(PREFIX)" -DDESTDIR="$(DESTDIR)" -P cmake/uninstall.cmake
