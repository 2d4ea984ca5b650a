#!/usr/bin/env bash
# The last list comes back at start; a track removed through the list's context
# menu is gone from the quick-save list written at exit, one path a line with
# CR LF, and the play list's selection is stored in the settings file.
source "$(dirname "$0")/lib.sh"
need_tools sox
start_xvfb
prepare_player

first="$E2E_DIR/music/first tone.wav"
second="$E2E_DIR/music/второй тон.wav"
mkdir -p "$E2E_DIR/music"
sox -n -r 22050 -c 1 -b 16 "$first" synth 3 sine 330
sox -n -r 22050 -c 1 -b 16 "$second" synth 3 sine 550
printf '%s\r\n' "$first" "$second" >"$E2E_DIR/app/quicksave.ZelkList"
# ShowPl tells when the deferred start-up has run: it shows the list just
# before it loads the quick-save file, in the same pass of the loop.
cat >"$INI" <<INI
[Loadd]
Checked=1
[LoadPL]
Checked=1
[AttachPL]
Checked=1
[ShowPl]
Checked=1
[MiniPlayer]
Visible=0
INI

visible_windows() { xdotool search --onlyvisible --class '^zelkmusic$' 2>/dev/null | sort; }
list_shown() { xdotool search --onlyvisible --name '^Список$' | grep -q .; }
list_hidden() { ! list_shown; }

start_player
window_geometry "$MAIN_WIN"
MAIN_X=$X MAIN_Y=$Y
wait_for 15 list_shown || fail "the deferred start-up did not show the play list"

# The list's button of the main window hides the list, and opens it again.
click_list_button() { xdotool mousemove $((MAIN_X + 255 + 12)) $((MAIN_Y + 45 + 7)) click 1; }
click_list_button
wait_for 5 list_hidden || fail "the list button did not hide the play list"
click_list_button
wait_for 5 list_shown || fail "the list button did not open the play list"
LIST_WIN=$(xdotool search --onlyvisible --name '^Список$' | head -1)
window_geometry "$LIST_WIN"
# Attached: right under the main window.
[[ "$X" == "$MAIN_X" && "$Y" == $((MAIN_Y + 95)) ]] || fail "play list at $X,$Y, not attached"

# The list starts at client 6,23; its rows are 16 pixels high here, and 25
# pixels down lands in the second row for any height from 13 to 25.
row2_x=$((X + 6 + 30)) row2_y=$((Y + 23 + 25))
xdotool mousemove "$row2_x" "$row2_y" click 1
before=$(visible_windows)
xdotool click 3
menu_open() { [[ -n "$(comm -13 <(echo "$before") <(visible_windows))" ]]; }
wait_for 5 menu_open || fail "the context menu did not open"
MENU_WIN=$(comm -13 <(echo "$before") <(visible_windows) | head -1)
window_geometry "$MENU_WIN"
# Ten items and four separators (7 pixels each) inside a 3-pixel frame; the
# fourth item, after one separator, is "Удалить из списка".
item=$(((HEIGHT - 6 - 4 * 7) / 10))
((item >= 14 && item <= 40)) || fail "menu items of $item pixels (menu ${WIDTH}x${HEIGHT})"
xdotool mousemove $((X + WIDTH / 2)) $((Y + 3 + 3 * item + 7 + item / 2)) click 1
menu_closed() { ! menu_open; }
wait_for 5 menu_closed || fail "the context menu did not close"

quit_with_ctrl_q

expected=$(printf '%s\r\n' "$first" | od -An -c)
actual=$(od -An -c <"$E2E_DIR/app/quicksave.ZelkList")
[[ "$actual" == "$expected" ]] || fail "quick-save list holds: $(cat -A "$E2E_DIR/app/quicksave.ZelkList")"
# After the last row went, the new last row (index 0) is the selection stored.
python3 - "$INI" <<'PY' || fail "the play list's selection is not stored: $(cat -A "$INI")"
import sys
lines = open(sys.argv[1], "rb").read().decode().splitlines()
i = lines.index("[ListView1]")
sys.exit(0 if lines[i + 1] == "ItemIndex=0" else 1)
PY
echo "e2e playlist files: passed"
