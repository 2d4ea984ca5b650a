#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the player and starts it: only what
# the player needs is installed and built (scripts/test.sh builds everything).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${BUILD_DIR:-$root/build}"
BUILD_DIR="$build" BUILD_TARGETS="zelkmusic zelk_audio_module" "$root/scripts/build.sh" \
  -DZELK_BUILD_TESTS=OFF -DZELK_BUILD_BENCH=OFF
exec "$build/zelkmusic"
