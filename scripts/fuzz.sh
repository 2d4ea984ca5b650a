#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan and UBSan) into build-fuzz/ and
# runs them side by side for the given seconds each (default 600):
#   scripts/fuzz.sh [seconds] [target...]     targets: ini_file play_list config_ini
#                                                      mp3_info_tag decoder track_tags
# New inputs collect in build-fuzz/corpus/<target>/; an input that breaks a
# target is saved in build-fuzz/artifacts/<target>/ and fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(ini_file play_list config_ini mp3_info_tag decoder track_tags)
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELK_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ ${ZELK_WERROR:+-DZELK_WERROR=$ZELK_WERROR} \
  >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target fuzz_targets

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
declare -A pids
for t in "${targets[@]}"; do
  [[ -d "$root/tests/fuzz/corpus/$t" ]] || { echo "no fuzz target '$t'" >&2; exit 2; }
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" \
    "$build/corpus/$t" "$root/tests/fuzz/corpus/$t" >"$build/fuzz_$t.log" 2>&1 &
  pids[$t]=$!
done
failed=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz_$t.log" | grep -o '[0-9]*$')
    echo "fuzz $t: ${runs:-?} runs in ${seconds} s, nothing found"
  else
    failed=1
    echo "fuzz $t: FAILED (log: $build/fuzz_$t.log)" >&2
    grep -v '^#' "$build/fuzz_$t.log" | tail -n 40 >&2
  fi
done
exit "$failed"
