# SPDX-License-Identifier: GPL-3.0-or-later
# Set-up, build, run and test on Debian 12. Every target installs the Debian
# packages it needs first (scripts/packages.txt).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

EDITOR_BIN = $(abspath $(BUILD))/src/app/wxmiv
TOOL_BIN = $(BUILD)/src/tool/wxmiv-tool

.PHONY: all deps configure build run test bench package clean

all: build

deps:
	@scripts/install-packages.sh

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# Starts the editor on the sample page, from the samples folder.
run: build
	@if [ -x $(EDITOR_BIN) ]; then \
	  cd samples && exec $(EDITOR_BIN) BBC100.tti; \
	else \
	  $(TOOL_BIN) dump samples/BBC100.tti; \
	fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS) --timeout 600
	scripts/sanitizer_checks.sh

bench: build
	scripts/run_benchmarks.sh $(BUILD)

# The Debian package of the editor and the tool: $(BUILD)/wxmiv_<version>_<arch>.deb
package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
