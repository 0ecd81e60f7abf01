# Quick start: `make run` builds everything and starts the engine on the
# terminal; `make test` builds everything and runs the whole test suite.

BUILD := build
SANITIZE_BUILD := build-sanitize
FUZZ_BUILD := build-fuzz
MEMCHECK_BUILD := build-memcheck
WINDOWS_BUILD := build-windows
ARM_BUILD := build-arm64
WASM_BUILD := build-wasm
DEMO_PORT ?= 8018
DEB_BUILD := build-deb
DIST := dist
PREFIX ?= /usr/local
# Jobs: a caller's make -jN holds for the builds below, whose lines then
# join make's jobserver (JOIN marks them +) and give no -j of their own; make
# alone builds with every core, or with JOBS=N. MAKEFLAGS shows -jN only to
# recipes, hence the deferred =.
NPROC := $(shell nproc 2>/dev/null || echo 2)
CALLER_JOBS = $(filter -j%,$(MAKEFLAGS))
JOBS = $(or $(patsubst -j%,%,$(CALLER_JOBS)),$(NPROC))
BUILD_JOBS = $(if $(CALLER_JOBS),,-j $(JOBS))
JOIN = $(if $(CALLER_JOBS),+)
FUZZ_SECONDS ?= 60
EXE_BUILD := build-exe
MAKEFLAGS += --no-print-directory
# make EXE=NAME builds engine64 alone, as testing frameworks build an engine.
ifdef EXE
.DEFAULT_GOAL := exe
endif

.PHONY: all deps run test sanitize valgrind fuzz cross-deps windows arm64 test-cross \
	wasm test-wasm demo install uninstall deb dist check-reproducible clean exe

all: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	$(JOIN)@cmake --build $(BUILD) $(BUILD_JOBS)

deps:
	@scripts/install-deps.sh

# quit ends the engine with status 1, which is no failure of make.
run: all
	@./$(BUILD)/engine64 || true

test: all
	@scripts/install-deps.sh test
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# engine64 alone, with the same optimisation as make's, copied to the path
# EXE, built by the compiler CXX (one build tree for each): what testing
# frameworks run, "make EXE=NAME CXX=...", before "NAME bench". It installs
# no packages: it needs cmake and the compiler alone.
exe:
	@test -n "$(EXE)" || { echo "give the program's path: make EXE=NAME"; exit 1; }
	@command -v cmake >/dev/null || { echo "make EXE=NAME needs cmake (Debian: apt-get install cmake)"; exit 1; }
	@cmake -S . -B $(EXE_BUILD)/$(notdir $(CXX)) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=$(CXX) \
		-DENGINE_BUILD_32=OFF -DENGINE_TOOLS=OFF -DENGINE_TESTS=OFF >/dev/null
	$(JOIN)@cmake --build $(EXE_BUILD)/$(notdir $(CXX)) $(BUILD_JOBS) --target engine64
	@cp $(EXE_BUILD)/$(notdir $(CXX))/engine64 "$(EXE)"

sanitize: deps
	@scripts/install-deps.sh test
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENGINE_SANITIZE=ON >/dev/null
	$(JOIN)@cmake --build $(SANITIZE_BUILD) $(BUILD_JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# The 64-bit unit tests, and the protocol tests against engine64, under
# valgrind's memcheck: any memory error fails the run. Left out are the
# tests that hold the engine to wall time, which memcheck slows tenfold and
# more: the timed games, the clock checks, and depth 1 within its 20 ms.
# The engine checked is one linked to the system's C library, whose heap
# memcheck can watch; it cannot in a static program (build/engine64).
MEMCHECK := valgrind -q --error-exitcode=99
valgrind: all
	@scripts/install-deps.sh valgrind
	@cmake -S . -B $(MEMCHECK_BUILD) -DCMAKE_BUILD_TYPE=Release -DENGINE_STATIC=OFF -DENGINE_BUILD_32=OFF \
		-DENGINE_TOOLS=OFF -DENGINE_TESTS=OFF >/dev/null
	$(JOIN)@cmake --build $(MEMCHECK_BUILD) $(BUILD_JOBS)
	$(MEMCHECK) $(BUILD)/unit_tests
	MEMCHECK_PROGRAM=$(MEMCHECK_BUILD)/engine64 $(BUILD)/protocol_tests --engine=scripts/memcheck.sh --tools=$(BUILD) \
		--gtest_filter='-Clock.*:Games.*:SearchControl.DepthOneCompletesWhateverTheClock'

# The command-loop fuzzer for FUZZ_SECONDS (default 60); new inputs go to
# tests/fuzz/corpus-run, findings to build-fuzz/.
fuzz:
	@scripts/install-deps.sh fuzz
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DENGINE_FUZZ=ON >/dev/null
	$(JOIN)@cmake --build $(FUZZ_BUILD) $(BUILD_JOBS) --target fuzz_commands
	@mkdir -p tests/fuzz/corpus-run
	$(FUZZ_BUILD)/fuzz_commands -max_total_time=$(FUZZ_SECONDS) -timeout=30 -rss_limit_mb=4096 \
		-artifact_prefix=$(FUZZ_BUILD)/ tests/fuzz/corpus-run tests/fuzz/corpus

# The Windows programs from the two MinGW-w64 compilers, one build tree each,
# the programs side by side in build-windows/; the ARM programs in build-arm64/.
cross-deps:
	@scripts/install-deps.sh cross

windows: cross-deps
	$(JOIN)@for arch in x86_64 i686; do \
		cmake -S . -B $(WINDOWS_BUILD)/$$arch -DCMAKE_TOOLCHAIN_FILE=cmake/windows-$$arch.cmake \
			-DENGINE_PROGRAM_DIR=$(CURDIR)/$(WINDOWS_BUILD) >/dev/null && \
		cmake --build $(WINDOWS_BUILD)/$$arch $(BUILD_JOBS) || exit 1; \
	done

arm64: cross-deps
	@cmake -S . -B $(ARM_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/linux-arm64.cmake >/dev/null
	$(JOIN)@cmake --build $(ARM_BUILD) $(BUILD_JOBS)

# The Linux programs' tests on the Windows programs under wine and the ARM
# programs under qemu-user.
test-cross: all windows arm64
	scripts/test-cross.sh

# The Node programs and the page's two builds from Debian's emscripten, whose
# tools need Debian's node modules, and the npm package packed from them.
wasm:
	@scripts/install-deps.sh wasm
	@NODE_PATH=/usr/share/nodejs cmake -S . -B $(WASM_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/wasm.cmake >/dev/null
	$(JOIN)@NODE_PATH=/usr/share/nodejs cmake --build $(WASM_BUILD) $(BUILD_JOBS)
	@scripts/npm-package.sh

# The Linux programs' tests on the Node programs, the package in Node and
# the demo page in chromium.
test-wasm: all wasm
	scripts/test-wasm.sh

# The demo page on http://127.0.0.1:$(DEMO_PORT)/, cross-origin isolated;
# DEMO_FLAGS=--not-isolated serves it without those headers.
demo: wasm
	@cd web/demo && npm ci --silent --no-audit --no-fund
	node web/demo/serve.mjs $(WASM_BUILD)/package $(DEMO_PORT) $(DEMO_FLAGS)

# engine64 as the command quarn under PREFIX (default /usr/local), with its
# manual page, README and licence; DESTDIR stages it elsewhere. Both copy or
# remove only: build first with make, as yourself.
install:
	@DESTDIR="$(DESTDIR)" scripts/install.sh install $(BUILD) "$(PREFIX)"

uninstall:
	@DESTDIR="$(DESTDIR)" scripts/install.sh uninstall $(BUILD) "$(PREFIX)"

# The Debian package of engine64, built by dpkg-buildpackage in build-deb/,
# with JOBS jobs as debhelper takes them.
deb:
	@scripts/install-deps.sh deb
	$(JOIN)@DEB_BUILD_OPTIONS="parallel=$(JOBS) $$DEB_BUILD_OPTIONS" scripts/deb.sh $(DEB_BUILD)

# The release archives of all five programs and the Debian package, with
# their SHA256SUMS, in dist/; the same bytes from any clone at any time.
dist: all windows arm64 deb
	@scripts/install-deps.sh dist
	@scripts/dist.sh $(DIST)

check-reproducible:
	$(JOIN)@scripts/check-reproducible.sh

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(MEMCHECK_BUILD) $(WINDOWS_BUILD) $(ARM_BUILD) $(WASM_BUILD) $(DEB_BUILD) $(DIST)
