#!/usr/bin/env bash
# Installs every Debian package the build, the player and the tests need.
# Safe to run again: it does nothing when everything is already installed.
set -euo pipefail

PACKAGES=(
  build-essential pkg-config cmake ninja-build ccache python3 lld
  libegl-dev libgles-dev libegl1-mesa-dev libgles2-mesa-dev libegl-mesa0 libgl1-mesa-dri
  libsdl2-dev libpng-dev libjpeg62-turbo-dev libtiff-dev libwebp-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-noto-cjk
  libopenal-dev libsndfile1-dev
  liblua5.1-0-dev lua5.1 libluajit-5.1-dev luajit lua-cjson-dev lua-socket-dev lua-filesystem-dev lua-zlib-dev
  libchipmunk-dev libtinyxml2-dev rapidjson-dev libminizip-dev zlib1g-dev
  libcurl4-openssl-dev libssl-dev libwebsockets-dev uthash-dev libsqlite3-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth xdotool strace libx11-dev
  jwm wmctrl x11-utils
  curl openssl ca-certificates
)

# One query for the whole list: fast enough to run before every build.
missing=()
installed=$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${PACKAGES[@]}" 2>/dev/null || true)
for p in "${PACKAGES[@]}"; do
  if ! grep -q "^${p}\(:[a-z0-9]*\)\? ii" <<<"$installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq "${missing[@]}"
