#!/usr/bin/env bash
# MPRIS2 with playerctl: the player is found by name, plays and pauses on
# request, tells its track and position, and follows volume and loop settings.
source "$(dirname "$0")/lib.sh"
need_tools sox playerctl
start_xvfb
start_session_bus
prepare_player
printf '[MiniPlayer]\r\nVisible=0\r\n' >"$INI"
autoplay_track "$E2E_DIR/music/тон 440.wav" 30

start_player
status() { wait_for 5 bash -c "[[ \"\$(playerctl -p zelkmusic status 2>/dev/null)\" == $1 ]]"; }
status Playing || fail "not playing at start: $(mpris status)"
playerctl -l 2>/dev/null | grep -qx zelkmusic || fail "playerctl does not list the player"

[[ "$(mpris metadata xesam:title)" == "тон 440" ]] || fail "title: $(mpris metadata xesam:title)"
[[ "$(mpris metadata xesam:url)" == "file://$E2E_DIR/music/%D1%82%D0%BE%D0%BD%20440.wav" ]] ||
  fail "url: $(mpris metadata xesam:url)"
[[ "$(mpris metadata mpris:length)" == 30000000 ]] || fail "length: $(mpris metadata mpris:length)"

playerctl -p zelkmusic play-pause
status Paused || fail "play-pause did not pause"
p1=$(mpris position)
sleep 0.5
[[ "$(mpris position)" == "$p1" ]] || fail "the position moves while paused"
playerctl -p zelkmusic play
status Playing || fail "play did not resume"
playerctl -p zelkmusic position 20
wait_for 5 bash -c 'p=$(playerctl -p zelkmusic position 2>/dev/null); [[ ${p%.*} -ge 20 && ${p%.*} -le 22 ]]' ||
  fail "position 20 went to $(mpris position)"

playerctl -p zelkmusic volume 0.25
# The bar has 65350 steps: 0.25 is step 16337.
wait_for 5 bash -c 'v=$(playerctl -p zelkmusic volume 2>/dev/null); [[ $v == 0.2499* || $v == 0.25* ]]' ||
  fail "volume: $(mpris volume)"
playerctl -p zelkmusic loop Playlist
wait_for 5 bash -c '[[ "$(playerctl -p zelkmusic loop 2>/dev/null)" == Playlist ]]' ||
  fail "loop: $(mpris loop)"
playerctl -p zelkmusic pause
status Paused || fail "pause"
playerctl -p zelkmusic pause
status Paused || fail "a second pause resumed"
playerctl -p zelkmusic stop
status Stopped || fail "stop"
# Unlike the play/pause key, the call plays from stopped, as Play does.
playerctl -p zelkmusic play-pause
status Playing || fail "play-pause from stopped did not play"
playerctl -p zelkmusic stop
status Stopped || fail "stop after play-pause"

# One rate only: anything but 1.0 is refused, as a wrong volume is.
set_rate() {
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.zelkmusic /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties.Set string:org.mpris.MediaPlayer2.Player string:Rate "variant:double:$1" 2>&1
}
for rate in nan 0 -1 1e308; do
  answer=$(set_rate "$rate") && fail "Rate $rate was taken"
  [[ "$answer" == *org.freedesktop.DBus.Error.InvalidArgs* ]] || fail "Rate $rate: $answer"
done
set_rate 1.0 >/dev/null || fail "Rate 1.0 was refused"

# Quit ends the program; its settings show the volume set over the bus.
playerctl -p zelkmusic loop None
wait_for 5 bash -c '[[ "$(playerctl -p zelkmusic loop 2>/dev/null)" == None ]]' || fail "loop None"
# playerctl has no quit command.
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.zelkmusic \
  /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Quit >/dev/null || fail "Quit was refused"
wait_for 10 bash -c "! kill -0 $PLAYER_PID" || fail "Quit did not end the program"
grep -q '^Progress=16337' "$INI" || fail "the volume was not stored: $(grep -A1 SoundPos "$INI")"

# Nothing selected: Play raises a box, and the call is answered all the same,
# also while that box is open. A bound on the answer (D-Bus's own reply
# timeout), not a measure: before, no answer came until the box was closed.
rm -f "$E2E_DIR/app/quicksave.ZelkList" "$E2E_DIR/app/config.ini"
printf '[MiniPlayer]\r\nVisible=0\r\n' >"$INI"
start_player
wait_for 10 bash -c '[[ "$(playerctl -p zelkmusic status 2>/dev/null)" == Stopped ]]' || fail "no player on the bus"
shown() { xdotool search --onlyvisible --class '^zelkmusic$' 2>/dev/null | wc -l; }
before=$(shown)
call_play() {
  dbus-send --session --print-reply --reply-timeout=200 --dest=org.mpris.MediaPlayer2.zelkmusic \
    /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Player.Play >/dev/null 2>&1
}
call_play || fail "Play with nothing selected got no answer within 200 ms"
wait_for 10 bash -c "(( \$(xdotool search --onlyvisible --class '^zelkmusic$' 2>/dev/null | wc -l) > $before ))" ||
  fail "no box for Play with nothing selected"
for _ in 1 2 3; do call_play || fail "Play while the box is open got no answer within 200 ms"; done
# One box, however many calls came while it was open.
sleep 0.5
(($(shown) == before + 1)) || fail "$(($(shown) - before)) boxes open"
echo "OK"
