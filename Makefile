# Two entry points: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CLI := $(BUILD_DIR)/cli/korvane-cli

.PHONY: run test build deps bench compare compare-functions clean dist package

deps:
	bash scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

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
