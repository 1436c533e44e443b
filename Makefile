# The two commands of a fresh machine: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
# `make run` plays in a window when a display is there, else runs a minute headless and writes a screenshot;
# PLAY=window or PLAY=headless forces either. RUN_ARGS adds options of the game (README: "The program").
PLAY ?= auto
RUN_ARGS ?=

.PHONY: deps configure build game bench run test clean

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) > /dev/null

# Everything: the game, the server, the tests and the benchmarks.
build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Only what playing needs.
game: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tankbattle tankbattle-server

bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tankbattle_bench
	$(BUILD_DIR)/bench/tankbattle_bench

# The game runs against a tankbattle-server started for it (database under the build folder), stopped after.
run: game
	@bash scripts/play $(BUILD_DIR) $(PLAY) --assets assets $(RUN_ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
