# The two commands a developer needs: `make run` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: setup build run test test-asan fuzz-ci bench ci clean web serve-web test-web

setup:
	@./scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: build
	@./scripts/run.sh $(BUILD)/vesk

test: build
	./scripts/ctest_in_own_tmp.sh $(BUILD) --output-on-failure -j2

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: setup
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=ON
	cmake --build $(ASAN_BUILD)
	# The kill harness proves the store's durability, which the plain build already does; under
	# the sanitizers it would only spend the CI's time. The README's commands run the plain build.
	./scripts/ctest_in_own_tmp.sh $(ASAN_BUILD) --output-on-failure -j2 -E 'CrashSafeSave|readme'

# Every loader under libFuzzer (fuzz/, clang with ASan and UBSan), 60 seconds a target.
fuzz-ci: setup
	./scripts/fuzz.sh 60

bench: build
	cmake --build $(BUILD) --target benches
	./scripts/bench.sh $(BUILD)

# The game as a web page in build-web/ (emscripten; its own set-up builds the libraries once).
web:
	@./scripts/setup_web.sh
	@./scripts/build_web.sh

# The page on 127.0.0.1, for a browser on this machine.
serve-web: web
	@node scripts/serve_web.js build-web

# The gameplay scripts and replays in the wasm build, then the page in headless Chromium.
test-web: web build
	./scripts/test_web.sh build-web $(BUILD)/vesk

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
