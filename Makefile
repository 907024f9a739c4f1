# The commands of the project; docs/development.md explains them. CMake and Ninja do the work, under build/.

JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
SECONDS ?= 60

# $(call build,PRESET[,TARGET])
define build
@scripts/install-packages $(1)
@test -f build/$(1)/build.ninja || cmake --preset $(1)
cmake --build build/$(1) -j $(JOBS) $(if $(2),--target $(2))
endef

# $(call run_tests,PRESET)
define run_tests
$(call build,$(1),$(if $(ONLY),$(ONLY)_tests))
ctest --test-dir build/$(1) -j $(JOBS) --output-on-failure --no-tests=error $(if $(ONLY),-L '^$(ONLY)$$')
endef

.PHONY: all demo test sanitize lint format bench fuzz install clean

all:
	$(call build,dev)

demo:
	$(call build,dev,zeph_demo zeph_short_host zeph_own_numbers)
	@mkdir -p build/demo
	@build/dev/bin/zeph_demo examples/data build/demo
	@build/dev/bin/zeph_short_host build/demo/countries.TAB build/demo/short-host.png
	@echo build/demo/short-host.png
	@build/dev/bin/zeph_own_numbers examples/data build/demo

test:
	$(call run_tests,dev)

sanitize:
	$(call run_tests,sanitize)

lint:
	@scripts/install-packages lint
	@cmake --preset dev >/dev/null
	JOBS=$(JOBS) scripts/lint

format:
	@scripts/install-packages lint
	scripts/lint --format

bench:
	$(call build,dev,zeph_bench)
	@build/dev/bin/zeph_bench '$(CASE)' '$(DATA)'

fuzz:
	$(call build,fuzz,$(if $(TARGET),fuzz_$(TARGET),fuzz_tests))
	JOBS=$(JOBS) scripts/fuzz $(SECONDS) $(TARGET)

install:
	$(call build,release)
	cmake --install build/release --prefix '$(PREFIX)'

clean:
	rm -rf build
