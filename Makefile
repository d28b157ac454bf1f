# Thin wrapper around CMake.  `make` builds (Release), `make test` builds and runs every test.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all build test bench install sanitize fuzz format format-check clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && echo "== $$b" && "$$b" || true; done

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

sanitize:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DQUILL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo"

fuzz:
	cmake -S . -B build-fuzz $(GENERATOR) -DCMAKE_CXX_COMPILER=clang++ -DQUILL_FUZZ=ON \
	  -DQUILL_SANITIZE=ON -DQUILL_TESTS=OFF -DQUILL_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS)

SOURCE_DIRS := $(wildcard app common storage editor search transform macros devtools print \
  accessories screen lists textui platform tests bench tools fuzz)

format:
	find $(SOURCE_DIRS) -name '*.cc' -o -name '*.h' | xargs -r clang-format -i

# Fails when a source file is not as clang-format would write it.
format-check:
	find $(SOURCE_DIRS) -name '*.cc' -o -name '*.h' | xargs -r clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) build-asan build-fuzz
