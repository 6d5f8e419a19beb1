#!/usr/bin/env bash
# Pictures the Windows build's main window under Wine and Xvfb, with Russian texts, on the demo
# profile, into docs/screenshot-windows.png. Run after tools/windows/build-windows.sh.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${WINDOWS_BUILD_DIR:-$ROOT/build-windows}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The picture shows a player's profile where the game keeps it, not a build folder: the demo
# profile is copied into a user folder "Player" of the Wine prefix.
save="$BUILD/wine-prefix/drive_c/users/Player/Documents/BioWare/Mass Effect/Save"
mkdir -p "$save"
cp "$BUILD/demo/Profile.MassEffectProfile" "$save/"
# The language follows the system locale, which Wine takes from LC_ALL.
LC_ALL=ru_RU.UTF-8 ORVANE_SCREENSHOT="$scratch/shot.png" \
    "$ROOT/tools/windows/with-display.sh" "$ROOT/tools/windows/wine-run.sh" "$BUILD/wine-prefix" \
    "$BUILD/orvane-profile-editor.exe" 'C:\Users\Player\Documents\BioWare\Mass Effect\Save\Profile.MassEffectProfile'
mkdir -p "$ROOT/docs"
cp "$scratch/shot.png" "$ROOT/docs/screenshot-windows.png"
echo "Wrote $ROOT/docs/screenshot-windows.png"
