#!/usr/bin/env bash
# Pictures the Windows build's main window under Wine and Xvfb, with Russian texts, on the demo
# profile, into docs/screenshot-windows.png. Run after tools/windows/build-windows.sh.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${WINDOWS_BUILD_DIR:-$ROOT/build-windows}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The language follows the system locale, which Wine takes from LC_ALL.
# Wine reads an absolute Unix path as one on the drive that maps the Unix root.
LC_ALL=ru_RU.UTF-8 ORVANE_SCREENSHOT="$scratch/shot.png" \
    xvfb-run -a -s "-screen 0 1024x768x24" "$ROOT/tools/windows/wine-run.sh" "$BUILD/wine-prefix" \
    "$BUILD/orvane-profile-editor.exe" "$BUILD/demo/Profile.MassEffectProfile"
mkdir -p "$ROOT/docs"
cp "$scratch/shot.png" "$ROOT/docs/screenshot-windows.png"
echo "Wrote $ROOT/docs/screenshot-windows.png"
