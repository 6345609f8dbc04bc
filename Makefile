# The two commands: `make run` and `make test`.
BUILD ?= build
TYPE ?= Release
JOBS ?= $(shell nproc)
ARGS ?=
CMAKE_FLAGS ?=

.PHONY: run test build setup clean bench format sanitize art-preview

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

# Contact sheets of the pictures, the sounds' waveforms and shots of the models.
art-preview: build
	xvfb-run -a -s '-screen 0 1280x1024x24' ./$(BUILD)/tools/art-preview $(BUILD)/art-preview

bench: build
	for b in $(BUILD)/bench/*_bench; do $$b; done

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-sanitize
