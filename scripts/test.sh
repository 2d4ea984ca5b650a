#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test:
#   1. the format check;
#   2. the whole suite (unit, integration, end-to-end, layers);
#   3. the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. the audio and instance-socket tests under ThreadSanitizer;
#   5. each fuzz target for a short run (FUZZ_SECONDS, 20 by default);
#   6. the Debian package: a Release build with GCC, lintian (an error fails), and
#      the player run from the package's files unpacked into a temporary root.
# A sanitizer finding in any process, the player's too, fails the run. Compiler
# warnings are errors in every build here (ZELK_WERROR).
# --quick runs stages 1 and 2 only; --no-package leaves out stage 6. Build folders:
# build, build-asan, build-tsan, build-fuzz, build-package (BUILD_DIR moves them all).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
quick=0 package=1
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 package=0 ;;
    --no-package) package=0 ;;
    *) echo "usage: $0 [--quick] [--no-package]" >&2 && exit 2 ;;
  esac
done
"$root/scripts/install-deps.sh" --test
build="${BUILD_DIR:-$root/build}"
jobs="${JOBS:-$(nproc)}"
export JOBS="$jobs"
# No sound card and no display here: every test picks a dummy driver or its own Xvfb.
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=offscreen
# Read by scripts/fuzz.sh and scripts/package.sh; given to build.sh below.
export ZELK_WERROR=ON

timings=()
stage() { # <name> <command...>: runs one stage and records its time
  local name=$1 began=$SECONDS
  shift
  echo "=== $name"
  "$@"
  timings+=("$(printf '%-28s %4d s' "$name" $((SECONDS - began)))")
}

# ASan, LSan and TSan write their reports to files in <build>/sanitizer-logs/; UBSan
# aborts the process and writes to its output only, which the e2e helpers copy there
# for the player. Any file there fails the stage.
sanitized_ctest() { # <build dir> <ctest args...>
  local dir=$1 logs="$1/sanitizer-logs" status=0
  shift
  rm -rf "$logs" && mkdir -p "$logs"
  (
    cd "$dir"
    ZELK_SANITIZER_LOGS="$logs" \
      ASAN_OPTIONS="detect_leaks=1:log_path=$logs/asan" \
      LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0" \
      UBSAN_OPTIONS="print_stacktrace=1" \
      TSAN_OPTIONS="suppressions=$root/tests/sanitizers/tsan.supp:log_path=$logs/tsan" \
      ctest --output-on-failure -j "$jobs" --timeout 900 "$@"
  ) || status=$?
  if compgen -G "$logs/*" >/dev/null; then
    echo "sanitizer findings:" >&2
    cat "$logs"/* >&2
    return 1
  fi
  return "$status"
}

stage "format" "$root/scripts/check-format.sh"
stage "build" env BUILD_DIR="$build" "$root/scripts/build.sh" -DZELK_BUILD_TESTS=ON \
  -DZELK_BUILD_BENCH=ON -DZELK_WERROR=ON
stage "tests" bash -c "cd '$build' && ctest --output-on-failure -j '$jobs' --timeout 600"

if ((!quick)); then
  stage "build ASan+UBSan" env BUILD_DIR="$build-asan" "$root/scripts/build.sh" \
    -DZELK_SANITIZE=address,undefined -DZELK_BUILD_TESTS=ON -DZELK_BUILD_BENCH=OFF -DZELK_WERROR=ON
  stage "tests ASan+UBSan" sanitized_ctest "$build-asan"
  stage "build TSan" env BUILD_DIR="$build-tsan" BUILD_TARGETS="thread_tests zelk_audio_module" \
    "$root/scripts/build.sh" -DZELK_SANITIZE=thread -DZELK_BUILD_TESTS=ON -DZELK_BUILD_BENCH=OFF \
    -DZELK_WERROR=ON
  stage "tests TSan (audio, socket)" sanitized_ctest "$build-tsan" -L thread
  stage "fuzz (${FUZZ_SECONDS:-20} s each)" env FUZZ_BUILD_DIR="$build-fuzz" \
    "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-20}"
fi

if ((package)); then
  stage "package (Release, GCC)" env BUILD_DIR="$build-package" CC=gcc CXX=g++ \
    "$root/scripts/package.sh"
  stage "package e2e (unpacked)" bash "$root/tests/e2e/package_extracted.sh" \
    "$(ls "$build-package"/zelkmusic_*.deb)"
fi

echo "=== all stages passed"
printf '%s\n' "${timings[@]}"
