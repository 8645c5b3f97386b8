# busdrive: the two set-up commands. `make play` builds and starts the game, `make test` builds and
# runs every test. Both install missing Debian packages first.
BUILD ?= build
SAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play test test-sanitize test-tsan deps build bench install package clean

deps:
	@./scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/busdrive $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer (CI runs it too).
test-sanitize: deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUSDRIVE_SANITIZE=ON -DBUSDRIVE_BENCH=OFF
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# The threaded suites under ThreadSanitizer: scene loading (app), clip loading, streaming and the
# mixer (audio), and the store's background writes and retries (store). Only their three test
# programs are built. The crash trials are left out: they kill a forked writer on purpose.
TSAN_BUILD ?= build-tsan
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUSDRIVE_TSAN=ON -DBUSDRIVE_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_app test_audio test_store
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS) -L '^(app|audio|store)$$' -E '^CrashTrial'

# The benchmarks behind the figures (bench/run-benchmarks.sh lists them), pinned to two cores on
# llvmpipe, then SuperTuxKart's run for comparison when it is installed.
bench: build
	@./bench/run-benchmarks.sh $(BUILD)

# Installs the game (program, data folder, desktop entry, icon) under PREFIX (default /usr/local).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, built in its own folder for /usr: build-package/busdrive_<version>_<arch>.deb
PKG_BUILD ?= build-package
package: deps
	cmake -S . -B $(PKG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DBUSDRIVE_BENCH=OFF
	cmake --build $(PKG_BUILD) -j $(JOBS) --target busdrive
	cd $(PKG_BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD) $(PKG_BUILD)
