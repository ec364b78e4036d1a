#!/usr/bin/env bash
# Builds a release of Orlix and makes its Debian package, checked as Debian checks packages.
#   bash scripts/package.sh
# A release build: no tests or sample servers, the production server addresses, the feed
# credentials as the run command takes them (ORLIX_FEED_CREDENTIALS or the build folder's
# cache; without them the package runs but the price feed refuses it). Installed to /usr: the
# program as /usr/bin/orlix, its library and modules in /usr/lib/<triplet>/orlix.
# lintian, desktop-file-validate and appstreamcli fail the script on an error. The last line
# printed is the package's path:  sudo apt install ./<that path>
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh package
. scripts/feed_credentials.sh

build_dir=${ORLIX_PACKAGE_BUILD_DIR:-build-package}
if ! feed_credentials_configured "$build_dir"; then
  echo "warning: no feed credentials are configured: the package's price feed will refuse it" >&2
fi
feed_credentials_options "$build_dir"
# The server addresses and trusted authorities go back to the production defaults even in a
# folder configured otherwise before. Symbols are stripped at link time, as Debian ships programs.
cmake "${credentials_options[@]}" -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORLIX_BUILD_TESTS=OFF -DORLIX_SAMPLE_PRICES=OFF -DORLIX_FUZZ=OFF -DORLIX_SANITIZE= \
  -UORLIX_FEED_BASE_URL -UORLIX_CATALOGUE_BASE_URL -UORLIX_UPDATE_HOST -UORLIX_MAKER_URL \
  -DORLIX_TRUSTED_CA_FILE= -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_EXE_LINKER_FLAGS=-s -DCMAKE_SHARED_LINKER_FLAGS=-s -DCMAKE_MODULE_LINKER_FLAGS=-s >/dev/null
rm -f "$build_dir/credentials.cmake"
cmake --build "$build_dir"
rm -f "$build_dir"/orlix_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
shopt -s nullglob
debs=("$build_dir"/orlix_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "error: cpack made no single package" >&2; exit 1; }
deb=$(realpath "${debs[0]}")

# The desktop's files as they are in the package.
contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
desktop-file-validate "$contents"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml
lintian --fail-on error "$deb"
dpkg-deb -f "$deb" Package Version Architecture Depends
echo "$deb"
