# The two commands of the README: `make run` and `make test`. Each installs what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
WINE_ENV = scripts/wine-env.sh --build $(BUILD)

.PHONY: run test build deps configure bench dist clean

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The tests run on an Xvfb display of their own, even on a desktop; CORVALIN_TEST_DISPLAY=desktop runs them
# on the desktop's display instead.
test: build
	$(WINE_ENV) --own-display session ctest --test-dir $(BUILD) --output-on-failure

run: build
	bash scripts/run.sh $(BUILD)

bench: build
	bash bench/run.sh $(BUILD)

# Signed when a certificate is given (installer/sign.sh): SIGN_CERT and SIGN_KEY, or SIGN_PKCS12 with its
# password in the environment variable SIGN_PASSWORD; SIGN_TIMESTAMP_URL optional.
export SIGN_CERT SIGN_KEY SIGN_PKCS12 SIGN_TIMESTAMP_URL
dist: configure
	cmake --build $(BUILD) -j $(JOBS) --target dist

clean:
	@bash tests/e2e/readonly_folder.sh cleanup $(BUILD)/e2e-readonly
	rm -rf $(BUILD)
