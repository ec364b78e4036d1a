#!/usr/bin/env bash
# The installed program, as a shop gets it: installs the build into a temporary prefix, moves
# the tree elsewhere (the program finds its library and modules relative to itself, so a moved
# tree must still run), then asks the installed program for its version, refuses an unknown
# option, starts it offscreen with --check, and validates the desktop entry and metadata.
#   install_tree.sh <build folder> <version>
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
root=$work/moved
program=$root/bin/orlix
[ -x "$program" ] || fail "no program at bin/orlix"

out=$("$program" --version) || fail "--version exited $?"
[[ $out =~ ^Orlix\ ${version//./\\.}\ \(build\ [^\)]+\)$ ]] || fail "--version said: $out"

set +e
err=$("$program" --no-such-option 2>&1 >/dev/null)
code=$?
set -e
[ "$code" -eq 2 ] || fail "an unknown option exited $code, not 2"
[[ $err == *'unknown option "--no-such-option"'* ]] || fail "an unknown option said: $err"

# A private home and runtime folder: the check must not touch the user's settings or meet a
# running copy. Under the sanitizers the check looks for memory errors but not for what the
# whole program leaves at exit: that is what this test is not about, and the program's parts
# have their own leak-checked tests.
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
out=$(cd "$work" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen timeout 60 "$program" --check) ||
  fail "--check exited $?: $out"
echo "$out"
for file in app.so plugins/orlix_print_plugin.so plugins/orlix_secrets_plugin.so plugins/orlix_camera_plugin.so; do
  found=$(find "$root" -path "*/orlix/$file" | head -1)
  [ -n "$found" ] || fail "$file is not installed"
  grep -qF "$found" <<<"$out" || fail "--check did not name $found"
done
grep -q "first frame drawn" <<<"$out" || fail "--check drew no first frame"
if grep -q "$build" <<<"$out"; then fail "the installed program used the build folder"; fi

desktop=$root/share/applications/com.brackenlow.Orlix.desktop
metainfo=$root/share/metainfo/com.brackenlow.Orlix.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli validate"
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$root/share/icons/hicolor/${size}x${size}/apps/com.brackenlow.Orlix.png
  [ -f "$icon" ] || fail "no ${size}px icon"
  # The PNG header's width, bytes 16-19, big-endian.
  width=$(od -An -j16 -N4 -tu1 "$icon" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  [ "$width" -eq "$size" ] || fail "the ${size}px icon is $width px wide"
done
[ -s "$root/share/icons/hicolor/scalable/apps/com.brackenlow.Orlix.svg" ] || fail "no scalable icon"
echo "installed tree: all checks passed"
