#!/usr/bin/env bash
# Makes a release: builds the 64-bit and the 32-bit Windows program with their presets, packs each
# build folder with cpack, and leaves build/release/quorvil-<version>-win64.zip and -win32.zip.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=2
release=build/release
mkdir -p "$release"
rm -f "$release"/quorvil-*.zip

for preset in win64 win32; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j"$jobs"
  # Only this build's ZIP goes to the release, not one left by an earlier version.
  rm -f "build/$preset"/quorvil-*-"$preset".zip
  (cd "build/$preset" && cpack -G ZIP -C Release)
  cp "build/$preset"/quorvil-*-"$preset".zip "$release/"
done

echo "== release"
ls -l "$release"/*.zip
