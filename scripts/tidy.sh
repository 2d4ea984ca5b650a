#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy over the player's sources (not the tests),
# using the compile commands of build/ (BUILD_DIR); configure that first
# (scripts/build.sh). A finding fails. Takes minutes, so it is not part of test.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
[[ -f "$build/compile_commands.json" ]] || { echo "no $build/compile_commands.json" >&2; exit 2; }
run-clang-tidy -p "$build" -j "${JOBS:-$(nproc)}" -quiet "$root/src/"
