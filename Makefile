# The two commands: `make run` and `make test`.
BUILD ?= build
TYPE ?= Release
JOBS ?= $(shell nproc)
ARGS ?=
CMAKE_FLAGS ?=

.PHONY: run test build setup clean bench format sanitize screenshots

setup:
	@scripts/setup.sh

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) $(CMAKE_FLAGS)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/grinder-safety $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The same tests built with clang under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: setup
	CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DGS_SANITIZE=ON -DGS_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS) --timeout 300

# The README's pictures: the window build plays scripts/screenshots.txt under Xvfb, from a
# fresh data folder and a fixed clock and seed, and writes docs/screenshots/*.png.
screenshots: build
	rm -rf $(BUILD)/screenshot-data && mkdir -p docs/screenshots
	xvfb-run -a -s "-screen 0 1920x1080x24" ./$(BUILD)/grinder-safety --screen 1920x1080 \
	  --script scripts/screenshots.txt --data-dir $(BUILD)/screenshot-data \
	  --now 2026-03-02T10:00:00 --seed 7 --set ads.close-after=1

bench: build
	for b in $(BUILD)/bench/*_bench; do $$b; done

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-sanitize
