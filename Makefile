# Thin front over CMake. `make play` and `make test` install what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: play build test clean

play: build
	./build/driftbox

build:
	./tools/install-deps.sh play
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build build -j $(JOBS)

test:
	./tools/install-deps.sh test
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DDRIFTBOX_SANITIZE=ON -DDRIFTBOX_TESTS=ON $(CMAKE_FLAGS)
	cmake --build build-test -j $(JOBS)
	ctest --test-dir build-test --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-test
