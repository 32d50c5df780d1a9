#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libcli11-dev libspdlog-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei librsvg2-bin python3
  sqlite3 # tests/crash-trial.sh checks the killed game's database with it
  libcpp-httplib-dev libpq-dev libssl-dev postgresql
  libboost-dev # vellum-server's HTTP server (Boost.Beast and Asio, header-only)
)
# `deps.sh --fuzz`: also the clang toolchain and libFuzzer that scripts/fuzz builds with.
# `deps.sh --web`: also Emscripten and the host tools the web libraries' build uses (scripts/web);
# `deps.sh --browser`: also Chromium, which the browser tests drive, and Node.js with npm.
# `deps.sh --package`: also what scripts/package and its install test use (the shared-library
# dependencies of a .deb, and the desktop entry's and AppStream metadata's validators).
for option in "$@"; do
  case $option in
    --fuzz) packages+=(clang-16 libclang-rt-16-dev) ;;
    --web) packages+=(emscripten tcl) ;;
    --package) packages+=(dpkg-dev desktop-file-utils appstream systemd curl) ;;
    --browser)
      packages+=(chromium)
      command -v npm > /dev/null || packages+=(npm)
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
