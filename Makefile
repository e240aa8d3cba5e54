# Short commands for people. The build itself is CMake + Ninja.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: all deps configure build play test bench sanitize fuzz clean scene web serve

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@scripts/play.sh $(BUILD)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/bench/zorblent_bench

# The address and undefined-behaviour sanitizer build, as CI runs it.
sanitize:
	@$(MAKE) test BUILD=build-asan BUILD_TYPE=Debug CMAKE_ARGS="$(CMAKE_ARGS) -DZORBLENT_SANITIZE=ON -DZORBLENT_BENCH=OFF"

# The libFuzzer targets under clang, each run for a bounded time from its seed corpus. (make test
# runs the same targets on a fixed set of mutations, under the default compiler.)
FUZZ_SECONDS ?= 60
fuzz:
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DZORBLENT_FUZZ=ON -DZORBLENT_TESTS=OFF -DZORBLENT_BENCH=OFF > /dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_round_replay
	@mkdir -p build-fuzz/corpus/round_replay
	@build-fuzz/fuzz/fuzz_round_replay -max_total_time=$(FUZZ_SECONDS) -runs=2000000 \
		build-fuzz/corpus/round_replay fuzz/corpus/round_replay

# The web version: a static site in build-web/ (index.html), served on this machine by make serve;
# BIND=0.0.0.0 lets a phone on the same network reach it.
web: deps
	@JOBS=$(JOBS) scripts/build-web.sh

BIND ?= 127.0.0.1
PORT ?= 8080
serve: web
	@/usr/bin/python3 scripts/serve-web.py --bind $(BIND) --port $(PORT) $(if $(CERT),--cert $(CERT) --key $(KEY))

# Regenerates assets/scene.json from its source, tools/scene/make_scene.py.
scene:
	@python3 tools/scene/make_scene.py

clean:
	rm -rf build build-asan build-fuzz build-wasm build-web
