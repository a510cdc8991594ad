# The two commands of README.md: `make run` and `make check`.
BUILD       ?= build
BUILD_SAN   ?= build-sanitize
JOBS        ?= $(shell nproc)
# Where `make run` keeps the demo company (made on first use; run/ is not in git).
DEMO_DIR    ?= run/demo
CMAKE_FLAGS ?=

.PHONY: all deps configure build check check-sanitize check-format run bench clean

all: build

deps:
	@tools/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

check: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Every tracked *.cpp and *.h laid out as the root .clang-format says (CI checks it first).
check-format: deps
	@tools/check-format.sh

# The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
check-sanitize: deps
	cmake -S . -B $(BUILD_SAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSO_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD_SAN) -j $(JOBS)
	ctest --test-dir $(BUILD_SAN) --output-on-failure -j $(JOBS)

# Builds what is missing, makes the demo company on first use, and opens its menu.
run: build
	@[ -f "$(DEMO_DIR)/so.settings" ] || $(BUILD)/tools/demo/so-demo build "$(DEMO_DIR)"
	$(BUILD)/src/so --settings "$(DEMO_DIR)/so.settings"

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(BUILD_SAN)
