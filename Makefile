# The two commands: `make run` and `make test`.
BUILD ?= build
TYPE ?= Release
JOBS ?= $(shell nproc)
ARGS ?=
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 15
SOAK_SESSIONS ?= 200

.PHONY: run test build setup setup-test clean bench format format-check sanitize fuzz-smoke art-preview \
  screenshots web test-web run-web cmi5-package bench-web

# What the game needs to build and run (scripts/packages.txt); the test tools come with
# `make test` (scripts/packages-test.txt as well).
setup:
	@scripts/setup.sh

setup-test:
	@scripts/setup.sh --test

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(TYPE) $(CMAKE_FLAGS)

build: setup-test $(BUILD)/build.ninja
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

# Only the game and what it loads: the tests, benchmarks and tools are built by `make test`.
run: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target grinder-safety
	./$(BUILD)/grinder-safety $(ARGS)

# Configured again so that tests found missing by an earlier `make run` are picked up.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The same tests built with clang under AddressSanitizer and UndefinedBehaviorSanitizer, then
# the soak under them: half its sessions play with purpose, so at least a third must reach an
# outcome (grinding, accidents, the end of attempts), not only the first screens.
sanitize: setup-test
	CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DGS_SANITIZE=ON -DGS_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS) --timeout 300
	build-sanitize/tools/soak --sessions $(SOAK_SESSIONS) --seconds 90 --jobs $(JOBS) \
	  --min-outcomes 0.34

# The README's pictures: the window build plays scripts/screenshots.txt under Xvfb, from a
# fresh data folder and a fixed clock and seed, and writes docs/screenshots/*.png.
screenshots: build
	rm -rf $(BUILD)/screenshot-data && mkdir -p docs/screenshots
	xvfb-run -a -s "-screen 0 1920x1080x24" ./$(BUILD)/grinder-safety --screen 1920x1080 \
	  --script scripts/screenshots.txt --data-dir $(BUILD)/screenshot-data \
	  --now 2026-03-02T10:00:00 --seed 7 --set ads.close-after=1
	rm -rf $(BUILD)/screenshot-data
	xvfb-run -a -s "-screen 0 1920x1080x24" ./$(BUILD)/grinder-safety --screen 1920x1080 \
	  --script scripts/screenshots-warning.txt --data-dir $(BUILD)/screenshot-data \
	  --now 2026-03-02T10:00:00 --seed 7 --set ads.close-after=1
	rm -rf $(BUILD)/screenshot-data
	xvfb-run -a -s "-screen 0 1920x1080x24" ./$(BUILD)/grinder-safety --screen 1920x1080 \
	  --script scripts/screenshots-accessibility.txt --data-dir $(BUILD)/screenshot-data \
	  --now 2026-03-02T10:00:00 --seed 7 --set ads.close-after=1
	rm -rf $(BUILD)/screenshot-data
	xvfb-run -a -s "-screen 0 1920x1080x24" ./$(BUILD)/grinder-safety --screen 1920x1080 \
	  --script scripts/screenshots-accidents.txt --data-dir $(BUILD)/screenshot-data \
	  --now 2026-03-02T10:00:00 --seed 7 --set ads.close-after=1

# Contact sheets of the pictures, the sounds' waveforms and shots of the models.
art-preview: build
	xvfb-run -a -s '-screen 0 1280x1024x24' ./$(BUILD)/tools/art-preview $(BUILD)/art-preview

bench: build
	for b in $(BUILD)/bench/*_bench; do $$b; done

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails when a file is not as clang-format (the repo's .clang-format) would write it.
format-check:
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# Every fuzz target (clang, libFuzzer, under the sanitizers), each run for FUZZ_SECONDS.
# Targets are found by name in build-fuzz/fuzz, so new ones need no edit here; what they
# find goes to build-fuzz/corpus and crashes to build-fuzz/crashes.
fuzz-smoke: setup-test
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DGS_BUILD_FUZZ=ON -DGS_SANITIZE=ON -DGS_BUILD_TESTS=OFF -DGS_BUILD_BENCH=OFF -DGS_BUILD_TOOLS=OFF $(CMAKE_FLAGS)
	cmake --build build-fuzz -j $(JOBS)
	@set -e; n=0; mkdir -p build-fuzz/crashes; \
	for f in build-fuzz/fuzz/fuzz_*; do \
	  [ -f "$$f" ] && [ -x "$$f" ] || continue; \
	  name=$$(basename "$$f"); n=$$((n + 1)); \
	  mkdir -p "build-fuzz/corpus/$$name"; \
	  seeds=""; [ -d "fuzz/corpus/$$name" ] && seeds="fuzz/corpus/$$name"; \
	  echo "fuzz-smoke: $$name for $(FUZZ_SECONDS) s"; \
	  "$$f" -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix="build-fuzz/crashes/$$name-" "build-fuzz/corpus/$$name" $$seeds \
	    > "build-fuzz/$$name.log" 2>&1 || { tail -n 60 "build-fuzz/$$name.log"; exit 1; }; \
	  grep -E "^stat::(number_of_executed_units|new_units_added)" "build-fuzz/$$name.log" || true; \
	done; \
	[ $$n -gt 0 ] || { echo "fuzz-smoke: no fuzz targets were built"; exit 1; }; \
	echo "fuzz-smoke: $$n targets ran clean"

clean:
	rm -rf $(BUILD) build-sanitize build-fuzz build-web

# The browser build (emscripten) in build-web/: the tool chain through scripts/setup.sh --web,
# the libraries from Debian's sources built once into a cache (scripts/web-deps.sh), then the
# core, the game and their unit tests as node programs. `make run` and `make test` need none
# of it.
WEB_BUILD ?= build-web
web:
	@scripts/setup.sh --web
	@set -e; deps=$$(JOBS=$(JOBS) scripts/web-deps.sh); \
	export NODE_PATH="$$(dpkg -L node-acorn | grep -m1 '/nodejs$$')"; \
	emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DGS_WEB_DEPS="$$deps" $(CMAKE_FLAGS) > /dev/null; \
	cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the page on 127.0.0.1 (WEB_PORT, default 8765) and prints the address to open.
WEB_PORT ?= 8765
run-web: web
	node scripts/web-serve.js $(WEB_BUILD)/www $(WEB_PORT)

# The browser build as a cmi5 assignable unit for a learning system: cmi5.xml and the page in
# $(WEB_BUILD)/grinder-safety-cmi5.zip, the same bytes for the same build. CMI5_BASE: the
# address the course's and the unit's ids sit under (default the game's reserved xapi.base).
CMI5_BASE ?=
cmi5-package: web
	python3 scripts/cmi5-package.py $(WEB_BUILD)/www $(WEB_BUILD)/grinder-safety-cmi5.zip \
	  "$(CMI5_BASE)"

# The desktop build too: the traces of its headless runner are what the web's must match.
test-web: build web
	cd $(WEB_BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The browser build as a SCORM 1.2 package for a learning system: the page and an
# imsmanifest.xml naming each of its files, zipped the same from the same build.
.PHONY: scorm-package
scorm-package: web
	python3 scripts/scorm_package.py $(WEB_BUILD)/www $(WEB_BUILD)/grinder-safety-scorm.zip

# The browser build's budgets (bench/web/budgets.js): first frame beside a bare WebGL2 page,
# the game's own work per frame, the compressed download and the heap after a whole attempt,
# each printed with its goal. A benchmark: it fails when a goal is missed, and is in no test.
bench-web: web
	node --experimental-websocket --no-warnings bench/web/budgets.js $(WEB_BUILD)/www .
