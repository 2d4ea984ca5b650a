#!/usr/bin/env bash
# --help and --version answer on standard output and exit 0 with no display, and
# touch neither the settings nor the instance socket; a running player is not asked.
source "$(dirname "$0")/lib.sh"
prepare_player
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
touch "$E2E_DIR/before"
sleep 0.01
out=$("$PLAYER" --help 2>"$E2E_DIR/err") || fail "--help ended with $?: $(cat "$E2E_DIR/err")"
[[ "$out" == *"--version"* && "$out" == Использование:* ]] || fail "--help printed: $out"
[[ ! -s "$E2E_DIR/err" ]] || fail "--help wrote to standard error: $(cat "$E2E_DIR/err")"
out=$("$PLAYER" /nowhere.mp3 --version) || fail "--version ended with $?"
[[ "$out" == "Zelk music player ver. 3.0" ]] || fail "--version printed: $out"
written=$(find "$E2E_DIR/app" "$E2E_DIR/home" "$E2E_DIR/runtime" -newer "$E2E_DIR/before")
[[ -z "$written" ]] || fail "files were written: $written"

# With a player running, the answer still comes from the second start itself.
start_xvfb
start_player
out=$("$PLAYER" --version) || fail "--version beside a running player ended with $?"
[[ "$out" == "Zelk music player ver. 3.0" ]] || fail "--version beside a running player: $out"
kill -0 "$PLAYER_PID" || fail "the running player ended"
echo "OK"
