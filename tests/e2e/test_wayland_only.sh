#!/usr/bin/env bash
# A Wayland desktop without X (weston, headless, no Xwayland): the player runs
# as a Wayland client, shows its windows, plays, ends cleanly through MPRIS and
# keeps the places it had stored, although the compositor placed the windows
# itself. Nothing of it complains on the way.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
need_tools weston sox
prepare_player
start_weston
start_session_bus
printf '%s\r\n' '[Plor]' 'Top=150' 'Left=300' '[PlayList]' 'Top=245' 'Left=300' \
  '[ShowPl]' 'Checked=1' '[AttachPL]' 'Checked=1' '[globalUse]' 'Checked=1' \
  '[MiniPlayer]' 'Visible=0' >"$INI"
autoplay_track "$E2E_DIR/music/tone.wav" 60

# Under the sanitizers Qt is kept from EGL: Mesa's software driver leaks at its
# load and is unloaded at exit, so LeakSanitizer cannot tell it by name.
expected='SDL disk i/o audio driver|Writing to file'
if [[ -n "${ZELK_SANITIZER_LOGS:-}" ]]; then
  export QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none
  expected+='|client buffer integration'
fi
"$PLAYER" >"$E2E_DIR/player.log" 2>&1 &
PLAYER_PID=$!
E2E_PIDS+=($PLAYER_PID)
wait_for 20 wayland_shows "Zelk music 290x95" ||
  fail "the compositor shows no main window: $(wayland_windows)"
wait_for 15 wayland_shows "Список — Zelk music 290x222" ||
  fail "the compositor shows no list: $(wayland_windows)"

wait_for 15 bash -c '[[ "$(playerctl -p zelkmusic status 2>/dev/null)" == Playing ]]' ||
  fail "the track did not start: $(mpris status)"
wait_for 15 heard_tone 1 || fail "nothing loud was played"
# The media keys come through MPRIS here.
playerctl -p zelkmusic play-pause
wait_for 5 bash -c '[[ "$(playerctl -p zelkmusic status 2>/dev/null)" == Paused ]]' ||
  fail "play-pause over MPRIS did not pause: $(mpris status)"

quit_through_mpris
for key in "Plor Top 150" "Plor Left 300" "PlayList Top 245" "PlayList Left 300" \
  "globalUse Checked 1"; do
  read -r section name want <<<"$key"
  got=$(ini_value "$section" "$name")
  [[ "$got" == "$want" ]] || fail "[$section] $name was stored as '$got', not $want"
done
# Only SDL's notice of its disk driver: no warnings from Qt or the program.
if grep -Ev "$expected" "$E2E_DIR/player.log" | grep -q .; then
  fail "the player complained: $(head -5 "$E2E_DIR/player.log")"
fi
echo "e2e wayland without X: passed"
