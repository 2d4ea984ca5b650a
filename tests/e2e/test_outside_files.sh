#!/usr/bin/env bash
# Files from outside the player: dropped on the main window from a file
# manager (an XDND source), given on the command line at a first start, and
# handed to the running player by a second start.
source "$(dirname "$0")/lib.sh"
need_tools sox playerctl
start_xvfb
start_session_bus
prepare_player
music="$E2E_DIR/music"
mkdir -p "$music/альбом"
sox -n -r 44100 -c 2 -b 16 "$music/тон.wav" synth 60 sine 440 vol 0.5
sox -n -r 44100 -c 2 -b 16 "$music/second.wav" synth 60 sine 330 vol 0.5
: >"$music/альбом/b.mp3"
: >"$music/альбом/a.mp3"
printf '%s\r\n' /music/x.mp3 /music/y.wav >"$music/saved.ZelkList"
printf '%s\r\n' '[MiniPlayer]' 'Visible=0' >"$INI"
saved_list() { tr -d '\r' <"$E2E_DIR/app/quicksave.ZelkList"; }
expect_list() { # <what> <path>...
  local what=$1
  shift
  [[ "$(saved_list)" == "$(printf '%s\n' "$@")" ]] || fail "$what: the list is $(saved_list | tr '\n' ' ')"
}
title_is() { wait_for 10 bash -c "[[ \"\$(playerctl -p zelkmusic metadata xesam:title 2>/dev/null)\" == *$1 ]]"; }

# A drop of a file and a folder on the main window adds the file and the folder's MP3 files.
start_player
sleep 1.2 # the deferred start-up
/usr/bin/python3 "$(dirname "$0")/xdnd_drop.py" "$MAIN_WIN" "$music/тон.wav" "$music/альбом" ||
  fail "the drop on the main window was not taken"
sleep 0.3
quit_with_ctrl_q
expect_list "after the drop" "$music/тон.wav" "$music/альбом/a.mp3" "$music/альбом/b.mp3"

# A play list dropped is opened, in place of what was there.
start_player
sleep 1.2
/usr/bin/python3 "$(dirname "$0")/xdnd_drop.py" "$MAIN_WIN" "$music/saved.ZelkList" ||
  fail "the dropped list was not taken"
sleep 0.3
quit_with_ctrl_q
expect_list "after the dropped list" /music/x.mp3 /music/y.wav

# Drops on the mini player and on the list window (on its list) add as well.
printf '%s\r\n' '[MiniPlayer]' 'Visible=1' '[ShowPl]' 'Checked=1' >"$INI"
start_player
sleep 1.2
wait_for 10 window_of_size 331 25 || fail "the mini player is not shown"
wait_for 10 window_of_size 290 222 || fail "the list window is not shown"
/usr/bin/python3 "$(dirname "$0")/xdnd_drop.py" "$(window_of_size 331 25)" "$music/тон.wav" ||
  fail "the drop on the mini player was not taken"
/usr/bin/python3 "$(dirname "$0")/xdnd_drop.py" "$(window_of_size 290 222)" "$music/second.wav" ||
  fail "the drop on the list was not taken"
sleep 0.3
quit_with_ctrl_q
expect_list "after the drops on the mini player and the list" "$music/тон.wav" "$music/second.wav"

# A first start with a track, the quick-save list restored as well: the track
# comes after the restored list, and plays.
printf '%s\r\n' '[MiniPlayer]' 'Visible=0' '[Loadd]' 'Checked=1' '[LoadPL]' 'Checked=1' >"$INI"
(cd "$music" && "$PLAYER" тон.wav >"$E2E_DIR/player.log" 2>&1) &
PLAYER_PID=$!
E2E_PIDS+=($PLAYER_PID)
wait_for 20 window_of_size 290 95 || fail "the main window did not appear"
MAIN_WIN=$(window_of_size 290 95)
title_is тон || fail "the given track does not play: $(mpris metadata xesam:title)"

# A second start hands its list and track over and ends; the list replaces
# what was there and the track plays.
timeout 20 "$PLAYER" "$music/saved.ZelkList" "$music/second.wav" -notanoption \
  >"$E2E_DIR/second.log" 2>&1 || fail "the second start did not end cleanly"
title_is second || fail "the handed track does not play: $(mpris metadata xesam:title)"
# A bare second start only brings the player forward.
timeout 20 "$PLAYER" >"$E2E_DIR/third.log" 2>&1 || fail "the third start did not end cleanly"
sleep 0.5
quit_with_ctrl_q
expect_list "after the second start" /music/x.mp3 /music/y.wav "$music/second.wav"
echo "e2e outside files: passed"
