#!/usr/bin/env bash
# The installation: `cmake --install` puts every file under the prefix, and the installed game
# reads its own assets, found from its binary, also after the prefix has moved elsewhere.
#   installed-game.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tumbleorb-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "installed-game: $*" >&2; exit 1; }
id=org.tumbleorb.TumbleOrb
for f in bin/tumbleorb share/tumbleorb/assets/levels.json share/tumbleorb/fonts/DejaVuSans-Bold.ttf \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man6/tumbleorb.6; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -s "$icon" ] || fail "the ${size}px icon is not installed"
  # The PNG header's width field: the icon has the size its folder says.
  width=$(od -An -tu1 -j16 -N4 "$icon" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
  [ "$width" -eq "$size" ] || fail "the ${size}px icon is ${width}px wide"
done
grep -q '^Exec=tumbleorb$' "$prefix/share/applications/$id.desktop" || fail "the desktop entry does not start tumbleorb"
grep -q "^Icon=$id$" "$prefix/share/applications/$id.desktop" || fail "the desktop entry names another icon"

# A spoiled levels document in the installation shows which file the game reads: its error
# line names the path, which must be the installation's own, wherever the prefix now is.
printf '{"levels": 7}' >"$prefix/share/tumbleorb/assets/levels.json"
for place in "$prefix" "$work/moved"; do
  [ "$place" = "$prefix" ] || mv "$prefix" "$place"
  out=$("$place/bin/tumbleorb" --headless --seconds 0.1 --data-dir "$work/data" 2>&1) || fail "the installed game failed: $out"
  case $out in
    *"$place/share/tumbleorb/assets/levels.json"*) ;;
    *) fail "the game in $place did not read its own assets: $out" ;;
  esac
done
echo "installed-game: ok"
