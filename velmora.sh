#!/usr/bin/env bash
# Builds Velmora and starts it, or builds it and runs every test.
#   ./velmora.sh run [--data DIR]   build, create the database when missing, start the program
#   ./velmora.sh test               build and run every test
set -euo pipefail
cd "$(dirname "$0")"
build=${VELMORA_BUILD_DIR:-build}

packages=(cmake g++ make pkg-config qt6-base-dev libsqlite3-dev libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth fonts-dejavu-core
          qpdf poppler-utils python3 python3-xlrd python3-openpyxl sqlite3
          qt6-charts-dev libqt6opengl6-dev libgsf-1-dev libxlsxwriter-dev
          qt6-translations-l10n desktop-file-utils appstream dpkg-dev file groff-base)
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

compile() {
  local launcher=()
  # ccache, where the machine has it, lets several checkouts share compiled objects.
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
  cmake --build "$build" -j"$(nproc)"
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
    compile
    cd "$build"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j"$(nproc)"
    ;;
  *)
    sed -n '2,4p' "$0"
    exit 2
    ;;
esac
