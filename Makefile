# The two set-up commands of the README:
#   make run   installs what is missing, builds, and starts the desktop program
#   make test  installs what is missing, builds, and runs every test suite
# Engineering checks (CI runs them):
#   make format-check   the tracked C++ files are as clang-format (.clang-format) writes them
#   make format         rewrites them so
#   make tidy           clang-tidy (.clang-tidy) over the program's sources; any finding fails
#   make lint           format-check and tidy
#   make package-check  the .deb of the build, under lintian, appstreamcli and mandoc
# Windows (cross-built with MinGW-w64 on this machine, run under Wine):
#   make windows-core   the core, the CLI and their test programs for Windows, without Qt
#   make windows-test   those test programs and the Windows CLI against radios, under Wine
#   make windows        build-windows/qrt506m-VERSION-win64.exe (installer) and .zip, with the
#                       desktop program (Qt for Windows is built once per machine first)
#   make windows-check  that installer under Wine: install, read, write, print, German, uninstall
# WERROR=ON turns compiler warnings into errors in a new build folder (CI sets it).
BUILD     ?= build
GENERATOR ?= Ninja
JOBS      ?= $(shell nproc)
CMAKE_ARGS ?=
WERROR    ?= OFF
CLANG_FORMAT ?= clang-format

.PHONY: run test build configure bootstrap sanitize fuzz bench package package-check install clean \
        format format-check tidy lint lint-bootstrap windows-core windows-test windows windows-check

bootstrap:
	@scripts/bootstrap all

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQRT_WERROR=$(WERROR) $(CMAKE_ARGS)

configure: bootstrap $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-app $(BUILD)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Core tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: bootstrap
	cmake -S . -B $(BUILD)-asan -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DQRT_SANITIZE=ON -DQRT_GUI=OFF -DQRT_WERROR=$(WERROR)
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && ctest --output-on-failure -j $(JOBS)

# libFuzzer targets, each run for a bounded number of executions.
FUZZ_RUNS ?= 1000000
fuzz:
	@scripts/bootstrap fuzz
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQRT_FUZZ=ON -DQRT_GUI=OFF
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz_targets
	@scripts/run-fuzzers $(BUILD)-fuzz $(FUZZ_RUNS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

package: build
	cd $(BUILD) && cpack -G DEB

# The package from the same build, checked by lintian, appstreamcli and mandoc.
package-check: build
	@scripts/bootstrap package
	@scripts/check-package $(BUILD)

install: build
	cmake --install $(BUILD)

# The tracked C++ files; clang-format is the Debian 12 one (14), whose output the tree keeps.
lint-bootstrap:
	@scripts/bootstrap lint

format: lint-bootstrap
	git ls-files -z '*.cpp' '*.h' | xargs -0 -r $(CLANG_FORMAT) -i

format-check: lint-bootstrap
	git ls-files -z '*.cpp' '*.h' | xargs -0 -r $(CLANG_FORMAT) --dry-run --Werror

# Needs the build: its compile_commands.json and Qt's generated headers.
tidy: lint-bootstrap build
	@scripts/run-tidy $(BUILD) $(JOBS)

lint: format-check tidy

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-fuzz

# The Windows build without Qt: core, CLI, virtual radio and test programs, cross-built with
# Debian's MinGW-w64 (cmake/mingw-w64-x86_64.cmake names the compilers).
WINDOWS_CORE ?= build-windows-core
windows-core:
	@scripts/bootstrap windows
	cmake -S . -B $(WINDOWS_CORE) -G $(GENERATOR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQRT_GUI=OFF -DQRT_BENCH=OFF -DQRT_WERROR=$(WERROR) $(CMAKE_ARGS)
	cmake --build $(WINDOWS_CORE) -j $(JOBS)

# The Windows programs, their test programs and the installer, made with MinGW-w64 against
# the Qt that scripts/windows-qt builds once per machine (an hour on two cores). -O2, as
# Debian builds and the Linux tests run: MinGW's GCC 12 at -O3 reports out-of-bounds and
# overlapping copies inside the standard library's own inlined code that cannot happen.
WINDOWS_BUILD ?= build-windows
windows:
	@scripts/bootstrap windows-package
	@scripts/windows-qt
	cmake -S . -B $(WINDOWS_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DQRT_WERROR=$(WERROR) -DQRT_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
	  -DCMAKE_TOOLCHAIN_FILE="$$(scripts/windows-qt --prefix)/lib/cmake/Qt6/qt.toolchain.cmake" \
	  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$(CURDIR)/cmake/mingw-w64-x86_64.cmake" $(CMAKE_ARGS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	cd $(WINDOWS_BUILD) && cpack -G "NSIS;ZIP"

# The installer under Wine, with Linux virtual radios behind mapped COM ports; its report
# and screenshots land in $(WINDOWS_BUILD)/windows-check/.
windows-check: windows build
	@scripts/windows-check $(WINDOWS_BUILD) $(BUILD)

# The Windows test programs under Wine, then the Windows CLI against Linux virtual radios
# whose terminals are Wine COM ports, and on the in-process virtual port. The Linux radio
# comes from $(BUILD) when it is configured (CI's make test made it), else from a build
# without Qt.
RADIO_BUILD ?= $(if $(wildcard $(BUILD)/build.ninja),$(BUILD),build-core)
windows-test: windows-core
	@[ -f $(RADIO_BUILD)/build.ninja ] || cmake -S . -B $(RADIO_BUILD) -G $(GENERATOR) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQRT_GUI=OFF -DQRT_TESTS=OFF -DQRT_BENCH=OFF
	cmake --build $(RADIO_BUILD) -j $(JOBS) --target qrt506m-radio
	@scripts/windows-test $(WINDOWS_CORE) $(RADIO_BUILD)/src/sim/qrt506m-radio
