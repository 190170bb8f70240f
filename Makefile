# Two entry points: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CLI := $(BUILD_DIR)/cli/korvane-cli

.PHONY: run test build deps bench clean dist package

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
