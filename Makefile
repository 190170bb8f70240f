# Two entry points: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CLI := $(BUILD_DIR)/cli/korvane-cli

.PHONY: run test build deps bench compare compare-functions compare-all compare-options clean fuzz dist package

deps:
	bash scripts/install-deps.sh

# Ninja when it is there (install-deps.sh puts it in): it starts a target's
# compiles without waiting for the libraries it links, so both cores stay busy.
$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) $$(command -v ninja >/dev/null && echo -G Ninja) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	bash scripts/run-gui.sh $(BUILD_DIR)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD_DIR)/bench/engine_bench
	bash bench/compare.sh $(CLI)
	bash bench/compare-folder.sh $(CLI) /usr/include uint32_t

# make compare FOLDER=/some/tree KEYWORDS="word1 word2" [WORDS=1 for whole words]
compare: build
	@test -n "$(FOLDER)" -a -n "$(KEYWORDS)" || { echo 'usage: make compare FOLDER=... KEYWORDS="..." [WORDS=1]'; exit 2; }
	bash bench/compare-folder.sh $(CLI) "$(FOLDER)" "$(KEYWORDS)" $(if $(WORDS),-w)

# make compare-functions FOLDER=/some/c/tree
compare-functions: build
	@test -n "$(FOLDER)" || { echo 'usage: make compare-functions FOLDER=...'; exit 2; }
	bash bench/compare-functions.sh $(CLI) "$(FOLDER)"

# The keyword-matching jobs next to rg and cflow on the Linux source (a benchmark).
compare-all: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target korvane-cli
	bash bench/compare-all.sh $(CLI)

# The keyword options next to rg (after compare-all has built the trees):
# make compare-options [BEFORE=/path/to/another/korvane-cli for its rows beside]
compare-options: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target korvane-cli
	bash bench/compare-options.sh $(CLI) $(BEFORE)

# The distribution folder that setup installs from.
DIST_DIR ?= $(BUILD_DIR)/dist
dist: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target korvane korvane-cli setup
	bash scripts/make-dist.sh $(BUILD_DIR) $(DIST_DIR)

# A Debian package (CPack): korvane_*.deb in the build folder.
package: deps $(BUILD_DIR)/CMakeCache.txt
	bash scripts/install-deps.sh dpkg-dev file
	cmake --build $(BUILD_DIR) -j $(JOBS) --target korvane korvane-cli
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)

# Fuzz targets under clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer,
# each run for SECONDS (two at a time): make fuzz SECONDS=600
FUZZ_BUILD_DIR ?= build-fuzz
SECONDS ?= 20
fuzz:
	bash scripts/install-deps.sh clang-14 libclang-rt-14-dev
	cmake -S . -B $(FUZZ_BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF \
	  "-DKORVANE_SKIP=search;dialogs;views;textview;replace;cli;app;setup"
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target fuzz_engine fuzz_result_files fuzz_csv fuzz_encoding fuzz_find fuzz_keyword_set fuzz_parsers fuzz_blocks
	bash fuzz/run.sh $(FUZZ_BUILD_DIR) $(SECONDS)
