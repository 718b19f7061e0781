# make run: build and start the program on an example model; make test: build and run every test.
BUILD ?= build
JOBS ?= $(shell nproc)
EXAMPLE ?= BUYCAR

.PHONY: deps build run test bench clean

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

run: build
	mkdir -p out && cp -n examples/*.MOD examples/*.kdm out/ 2>/dev/null || true
	cd out && ../$(BUILD)/kadro $(EXAMPLE)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

bench: build
	for b in $(BUILD)/bench/bench_*; do $$b; done

clean:
	rm -rf $(BUILD) build-asan build-fuzz
