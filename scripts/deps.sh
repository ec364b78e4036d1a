#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Orlix need,
# but only those that are missing, so a second run costs nothing.
#   bash scripts/deps.sh            what building, running and testing need
#   bash scripts/deps.sh package    and what making and checking the Debian package needs
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-httpserver-dev qt6-websockets-dev qt6-pdf-dev qtkeychain-qt6-dev
  qt6-multimedia-dev gstreamer1.0-plugins-good
  qt6-l10n-tools libqt6svg6
  libsodium-dev nlohmann-json3-dev libgl-dev libxkbcommon-dev
  googletest libgtest-dev libbenchmark-dev
  gnome-keyring dbus dbus-x11 libsecret-tools xdg-utils poppler-utils xvfb xauth
  fonts-dejavu-core fonts-liberation2 openssl
  clang libclang-rt-14-dev locales
  desktop-file-utils appstream
  qt6-serialport-dev libqt6sql6-sqlite libqt6sql6-psql postgresql
)
if [ "${1:-}" = "package" ]; then
  packages+=(dpkg-dev fakeroot lintian file)
fi

# The tests also run under the locales of our shops' desktops.
test_locales=(de_DE.UTF-8 fr_FR.UTF-8 es_ES.UTF-8)

run_as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "error: $1 needs root and neither root nor sudo is available" >&2
    exit 1
  fi
}

ensure_locales() {
  local wanted=() have
  have=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
  for l in "${test_locales[@]}"; do
    local key
    key=$(echo "$l" | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/')
    grep -qx "$key" <<<"$have" || wanted+=("$l")
  done
  [ ${#wanted[@]} -eq 0 ] && return 0
  echo "Generating locales: ${wanted[*]}"
  for l in "${wanted[@]}"; do
    if grep -q "^# *$l UTF-8" /etc/locale.gen; then
      run_as_root sed -i "s/^# *$l UTF-8/$l UTF-8/" /etc/locale.gen
    elif ! grep -q "^$l UTF-8" /etc/locale.gen; then
      echo "$l UTF-8" | run_as_root tee -a /etc/locale.gen >/dev/null
    fi
  done
  run_as_root locale-gen >/dev/null
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  ensure_locales
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "error: packages are missing (${missing[*]}) and neither root nor sudo is available" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_locales
