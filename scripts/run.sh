#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the player and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
BUILD_DIR="${BUILD_DIR:-$root/build}" "$root/scripts/build.sh" -DZELK_BUILD_TESTS=OFF
exec "${BUILD_DIR:-$root/build}/zelkmusic"
