#!/usr/bin/env bash
# Builds Velmora and starts it, or builds it and runs every test.
#   ./velmora.sh run [--data DIR]   build, create the database when missing, start the program
#   ./velmora.sh test               build and run every test, then the core library's
#                                   tests once more under the sanitizers (what CI runs)
#   ./velmora.sh test --sanitize    the whole suite, built with the address and
#                                   undefined-behaviour sanitizers in their own build folder
set -euo pipefail
cd "$(dirname "$0")"
build=${VELMORA_BUILD_DIR:-build}
sanitize_build=${VELMORA_SANITIZE_BUILD_DIR:-build-sanitize}

packages=(cmake g++ make pkg-config qt6-base-dev libsqlite3-dev libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth fonts-dejavu-core
          qpdf poppler-utils python3 python3-xlrd python3-openpyxl sqlite3
          qt6-charts-dev libqt6opengl6-dev libgsf-1-dev libxlsxwriter-dev
          qt6-translations-l10n desktop-file-utils appstream dpkg-dev file groff-base
          lintian x11-utils postgresql-15 libpq-dev
          libical-dev python3-icalendar calcurse)
install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
      echo "Missing Debian packages; run as root or install them: apt-get install ${missing[*]}" >&2
      exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

launcher=()
# ccache, where the machine has it, lets several checkouts share compiled objects.
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

compile() {
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
  cmake --build "$build" -j"$(nproc)"
}

# The sanitized build: -O1 and line tables only, which keeps its compile close to the
# normal one while the reports still name files and lines. Extra arguments name targets.
compile_sanitized() {
  cmake -S . -B "$sanitize_build" -DVELMORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" "${launcher[@]}"
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$sanitize_build" -j"$(nproc)" "${targets[@]}"
}

# Tests of the sanitized build: the first report of either sanitizer stops the process,
# which fails its test. Extra arguments go to ctest.
test_sanitized() {
  cd "$sanitize_build"
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 900 -j"$(nproc)" "$@"
}

case "${1:-}" in
  run)
    shift
    install_packages
    compile
    data_args=()
    if [ "${1:-}" = "--data" ] && [ -n "${2:-}" ]; then data_args=(--data "$2"); fi
    # The installer's step: the delivered database, created only when it is missing.
    "$build/bin/velmora-cli" initdb "${data_args[@]}" --if-missing
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
      echo "Velmora needs a graphical display. Run it from a desktop session, or on a" >&2
      echo "virtual one: xvfb-run -s '-screen 0 1600x1000x24' ./velmora.sh run" >&2
      exit 1
    fi
    exec "$build/bin/Velmora" "${data_args[@]}"
    ;;
  test)
    install_packages
    case "${2:-}" in
      --sanitize)
        compile_sanitized
        test_sanitized
        ;;
      "")
        compile
        (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j"$(nproc)")
        # The data path once more under the sanitizers: engine, store, reports and
        # documents through their tests and the command line (the private PostgreSQL
        # server for the run included). The screens are left out
        # to keep the run within CI's time.
        compile_sanitized test_core test_demo test_feeds velmora-cli CompressDB velmora_sqlite pg_test_server
        test_sanitized -L '^core$'
        ;;
      *)
        sed -n '2,7p' "$0"
        exit 2
        ;;
    esac
    ;;
  *)
    sed -n '2,7p' "$0"
    exit 2
    ;;
esac
