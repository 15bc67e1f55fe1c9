# Pelmora front door: `make run` plays the game, `make test` runs the tests.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE_DIR := build/release
DEBUG_DIR := build/debug
FUZZ_DIR := build/fuzz
CLANG_DIR := build/clang
FUZZ_SECONDS ?= 60
ARGS ?=

.PHONY: run test bench bench-compare build deps format format-check check-layers clean fuzz levels level-report \
  install deb deb-check web web-serve test-web measure-web clang tidy

deps:
	@bash scripts/install-deps

$(RELEASE_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release

$(DEBUG_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(DEBUG_DIR) -DCMAKE_BUILD_TYPE=Debug -DPELMORA_SANITIZE=ON -DPELMORA_WERROR=ON

build: deps $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target pelmora

run: build
	./$(RELEASE_DIR)/pelmora $(ARGS)

# The game, its assets, menu entry, icons, metadata and manual under PREFIX
# (staged under DESTDIR when given).
PREFIX ?= /usr/local
install: deps $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target pelmora pelmora_icons
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE_DIR) --prefix "$(PREFIX)"

# The Debian package: build/pelmora_VERSION_ARCH.deb (its own build in build/deb).
deb: deps
	JOBS=$(JOBS) bash scripts/make-deb build/deb build

# The package built, listed, checked by lintian and played from a scratch root.
deb-check: deps
	deb="$$(JOBS=$(JOBS) bash scripts/make-deb build/deb build)" && \
	  bash tests/install/deb.sh "$$deb" build/deb/pelmora

test: deps format-check check-layers $(DEBUG_DIR)/CMakeCache.txt
	cmake --build $(DEBUG_DIR) -j $(JOBS)
	cd $(DEBUG_DIR) && ctest --output-on-failure --timeout 1200 -j $(JOBS)

bench: deps $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target pelmora_bench
	./$(RELEASE_DIR)/pelmora_bench

# The game and its tools built with clang as well (unoptimised, no
# sanitizers: the test build above has them, and runs the tests), warnings
# as errors.
$(CLANG_DIR)/CMakeCache.txt: | deps
	CC=clang CXX=clang++ cmake -S . -B $(CLANG_DIR) -DPELMORA_WERROR=ON -DCMAKE_CXX_FLAGS=-g0

clang: deps $(CLANG_DIR)/CMakeCache.txt
	cmake --build $(CLANG_DIR) -j $(JOBS) --target pelmora levelcheck levelgen

# clang-tidy's bugprone checks (.clang-tidy) over src/; any finding fails.
tidy: deps $(CLANG_DIR)/CMakeCache.txt
	run-clang-tidy -quiet -p $(CLANG_DIR) -j $(JOBS) "$(CURDIR)/src/" > $(CLANG_DIR)/tidy.log 2>&1 || \
	  { grep -E "(warning|error):" $(CLANG_DIR)/tidy.log | sort -u; exit 1; }

# The tree beside a base revision and the bare window's floor, run in turn and pinned:
# make bench-compare BASE=rev [ROUNDS=3] [CPUS=0-4] [STARTS=5] [ONLY=case]
ROUNDS ?= 3
CPUS ?= 0-4
STARTS ?= 5
ONLY ?=
bench-compare: deps $(RELEASE_DIR)/CMakeCache.txt
	@test -n "$(BASE)" || { echo "make bench-compare needs BASE=<revision>" >&2; exit 2; }
	python3 bench/compare/compare.py --base $(BASE) --rounds $(ROUNDS) --cpus $(CPUS) --jobs $(JOBS) \
	  --starts $(STARTS) --only "$(ONLY)"

# libFuzzer targets (clang, ASan + UBSan), each run FUZZ_SECONDS from its corpus
# in tests/fuzz/corpus/; new finds go to build/fuzz/corpus/, crashes to build/fuzz/crashes/.
fuzz: deps
	@bash tests/fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(JOBS)

# The level maps: writes assets/Maps/1..720 and classic, then checks them.
levels: deps $(RELEASE_DIR)/CMakeCache.txt
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target levelgen levelcheck
	./$(RELEASE_DIR)/levelgen assets/Maps
	./$(RELEASE_DIR)/levelcheck assets/Maps

# The bot plays every level at three paces: fast on SEEDS seeds, the player's
# and the slow pace on PACE_SEEDS; tables and a plot in build/level-report/.
SEEDS ?= 8
PACE_SEEDS ?= 16
level-report: build
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target levelgen
	python3 tools/levelreport/level_report.py $(RELEASE_DIR)/pelmora --seeds $(SEEDS) \
	  --pace-seeds $(PACE_SEEDS) --jobs $(JOBS) --out build/level-report \
	  --describe $(RELEASE_DIR)/levelgen

# The web game (WebAssembly, Debian's emscripten): build/web/. The SDL2 family
# is built for it once per machine and version (scripts/web-prefix).
WEB_PORT ?= 8080
web:
	@bash scripts/install-deps web
	bash scripts/build-web $(JOBS)

# Serves build/web/ on 127.0.0.1 only.
web-serve: web
	node web/serve.mjs build/web $(WEB_PORT)

# The web game in Debian's headless Chromium (playwright-core from npm, pinned
# in web/test/package-lock.json, installed into build/web-test/); a desktop
# build (the Release one, else make test's) draws the pictures the
# phone-shaped page is compared with.
test-web: web
	@bash scripts/install-deps web-test
	bash web/test/run.sh

# The web game's figures: download size, time to the loading screen and home,
# frame times, idle CPU; and screenshots at a desktop's and a phone's shape.
measure-web: web
	@bash scripts/install-deps web-test
	bash web/test/run.sh measure

format:
	find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# Fails when a source file is not formatted as .clang-format says (make format fixes it).
format-check: deps
	@find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run -Werror

# Fails on an include that goes up a layer (an engine or platform file
# including a game header, a board file including a scene): tools/layers/.
check-layers:
	@python3 tools/layers/check_layers.py .

clean:
	rm -rf build
