# Short commands for people. The build itself is CMake + Ninja.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

FUZZ_BUILD ?= build-fuzz
# Whether `make test` also runs the clang build: the fuzz targets for a few seconds each and the
# tests of the conversions only clang's float-cast-overflow sanitizer sees.
WITH_FUZZ ?= 1
FUZZ_SECONDS ?= 5
# The score server's port; the web build's make serve has 8080 (PORT).
SERVER_PORT ?= 8081
FUZZ_CONFIGURE = cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DZORBLENT_FUZZ=ON -DZORBLENT_BENCH=OFF -DZORBLENT_DESKTOP=OFF \
  -DZORBLENT_FUZZ_SECONDS=$(FUZZ_SECONDS) -DZORBLENT_TEST_AREAS="prefs;round;sim;scene;soak" $(CMAKE_ARGS) > /dev/null

.PHONY: all deps configure build play test bench sanitize fuzz fuzz-server fuzz-replay server clean scene web serve

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# SCORE_SERVER=http://127.0.0.1:8081 plays against the score server make server runs (the settings'
# "scoreServer" does the same for every run).
# It builds only what it plays: the desktop game where its host is configured (SDL2 and OpenGL ES
# found), and zorblent-sim, which plays the headless demo where it is not.
play: configure
	@cmake --build $(BUILD) -j $(JOBS) --target zorblent-sim $(if $(wildcard $(BUILD)/hosts/desktop/CMakeFiles),zorblent)
	@SCORE_SERVER=$(SCORE_SERVER) scripts/play.sh $(BUILD)

# Each check runs once: the fuzz build leaves the browser test and the language files' check, which
# do not depend on the compiler, to the normal build. WITH_FUZZ=0 runs the normal build's tests alone;
# ctest --test-dir $(BUILD) -R REGEX runs some of them.
test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@if [ "$(WITH_FUZZ)" = 1 ]; then $(MAKE) --no-print-directory fuzz; fi

bench: build
	@$(BUILD)/bench/zorblent_bench

# The address and undefined-behaviour sanitizer build, as CI runs it.
sanitize:
	@$(MAKE) test BUILD=build-asan BUILD_TYPE=Debug WITH_FUZZ=0 CMAKE_ARGS="$(CMAKE_ARGS) -DZORBLENT_SANITIZE=ON -DZORBLENT_BENCH=OFF"

# The clang build with libFuzzer and the address, undefined-behaviour and float-cast-overflow
# sanitizers: every fuzz target (the game's readers and the score server's request decoding), run
# FUZZ_SECONDS each from its seed corpus, and the test folders that drive the game through scripts,
# frames and saved files.
fuzz: deps
	@$(FUZZ_CONFIGURE)
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j $(JOBS)

# The score server's fuzz target alone, in the same build.
fuzz-server: deps
	@$(FUZZ_CONFIGURE)
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_request_decoding
	@ctest --test-dir $(FUZZ_BUILD) -R '^fuzz\.request_decoding$$' --output-on-failure

# The round replay decoder's (make test also drives it on a fixed set of mutations under the
# default compiler).
fuzz-replay: deps
	@$(FUZZ_CONFIGURE)
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_round_replay_decoding
	@ctest --test-dir $(FUZZ_BUILD) -R '^fuzz\.round_replay_decoding$$' --output-on-failure

# Builds the score server and runs it on 127.0.0.1:SERVER_PORT with its SQLite file in the build
# folder, until Ctrl-C.
server: build
	@echo "zorblent-server on 127.0.0.1:$(SERVER_PORT), database $(BUILD)/scores.sqlite"
	@$(BUILD)/server/zorblent-server --db $(BUILD)/scores.sqlite --listen 127.0.0.1:$(SERVER_PORT)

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
