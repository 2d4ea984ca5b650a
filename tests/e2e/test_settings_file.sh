#!/usr/bin/env bash
# A hand-written settings file (names in another letter case, values in hex,
# garbage, out of range) is read, and at exit every batch writes its keys in
# place or appended in its own order, every other line kept: the file is
# compared line by line (the mini player, hidden at a first start, writes
# nothing). The player lives in a folder with blanks and Cyrillic
# letters, which the start-up entry's Exec must quote.
source "$(dirname "$0")/lib.sh"
start_xvfb
prepare_player

APP_DIR="$E2E_DIR/Мои программы/zelk app"
mkdir -p "$APP_DIR"
mv "$PLAYER" "$APP_DIR/zelkmusic"
mv "$E2E_DIR/app/zelkmusic-audio.so" "$E2E_DIR/app/zelkmusic-ffmpeg.so" "$APP_DIR/"
PLAYER="$APP_DIR/zelkmusic" INI="$APP_DIR/zelkmusic.INI"
# shellcheck disable=SC2016 # "$14" is a hexadecimal value, not a variable
printf '%s\r\n' '; written by hand' '[plor]' 'top=300' 'Left=abc' 'not a key line' \
  '[stayontop]' 'checked=2' '[SoundPos]' 'Progress=0x4000' '[TextMess]' 'Text=' \
  '[AddReg]' 'Checked=1' '[Radio]' 'ItemIndex=9' '[rewind]' 'value=$14' \
  '[HintShow]' 'Checked=junk' >"$INI"

start_player
window_geometry "$MAIN_WIN"
[[ "$X" == 200 && "$Y" == 300 ]] || fail "main window at $X,$Y, not 200,300"

entry="$XDG_CONFIG_HOME/autostart/ZelkMusic.desktop"
[[ -f "$entry" ]] || fail "no start-up entry"
grep -qxF "Exec=\"$APP_DIR/zelkmusic\"" "$entry" || fail "start-up entry: $(cat "$entry")"

quit_with_ctrl_q

expected="$(dirname "$0")/data/settings_after_exit.INI"
cmp -s "$expected" "$INI" || {
  diff <(cat -A "$expected") <(cat -A "$INI") >&2 || true
  fail "the settings file differs from the expected one"
}
echo "e2e settings file: passed"
