#!/usr/bin/env bash
# The session ends (SIGTERM) while the settings folder cannot be written:
# nobody is there to answer a box, so the player says what it could not
# write on standard error and once as a desktop notification, leaves the old
# files whole and ends at once, also while the box of an exit the user asked
# for is open. As root a folder's mode does not stop writes,
# so there the player and its bus run as nobody.
source "$(dirname "$0")/lib.sh"
need_tools sox dbus-daemon dbus-monitor setpriv
start_xvfb
prepare_player

as_user=()
if ((EUID == 0)); then
  chmod 755 "$E2E_DIR"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
mkdir -p "$E2E_DIR/out" "$E2E_DIR/music"
export SDL_DISKAUDIOFILE="$E2E_DIR/out/audio.raw"

# A session bus of the player's own user, watched for notifications.
"${as_user[@]}" dbus-daemon --session --nofork --print-address=1 >"$E2E_DIR/out/dbus.address" 2>/dev/null &
E2E_PIDS+=($!)
((EUID != 0)) || chown -R nobody:nogroup "$E2E_DIR/home" "$E2E_DIR/runtime" "$E2E_DIR/out"
wait_for 10 test -s "$E2E_DIR/out/dbus.address" || fail "no private dbus-daemon"
export DBUS_SESSION_BUS_ADDRESS="$(head -1 "$E2E_DIR/out/dbus.address")"
"${as_user[@]}" dbus-monitor --session "interface='org.freedesktop.Notifications',member='Notify'" \
  >"$E2E_DIR/notes.log" 2>&1 &
E2E_PIDS+=($!)

track="$E2E_DIR/music/tone.wav"
sox -n -r 44100 -c 2 -b 16 "$track" synth 30 sine 440 vol 0.5
chmod -R a+rX "$E2E_DIR/music"
printf '%s\r\n' "$track" >"$E2E_DIR/app/quicksave.ZelkList"
printf '30000\r\n0\r\n0\r\n' >"$E2E_DIR/app/config.ini"
printf '%s\r\n' '[Loadd]' 'Checked=1' '[LoadPL]' 'Checked=1' '[AutoPlay]' 'Checked=1' \
  '[TrackNum]' 'Checked=1' '[TrackPosStart]' 'Checked=1' \
  '[MiniPlayer]' 'Visible=1' '[PlayList]' 'Visible=1' >"$INI"
chmod -R a-w "$E2E_DIR/app"
chmod a+rx "$E2E_DIR/app"
trap 'chmod -R u+w "$E2E_DIR/app" 2>/dev/null || true; e2e_cleanup' EXIT
sums() { (cd "$E2E_DIR/app" && md5sum zelkmusic.INI quicksave.ZelkList config.ini); }
before=$(sums)

# Plays, then the session ends; with "exit" the user's exit has its box open then.
run_case() {
  rm -f "$SDL_DISKAUDIOFILE"
  "${as_user[@]}" "$PLAYER" >"$E2E_DIR/player.log" 2>&1 &
  PLAYER_PID=$!
  E2E_PIDS+=($PLAYER_PID)
  wait_for 20 window_of_size 290 95 || fail "the main window did not appear"
  MAIN_WIN=$(window_of_size 290 95)
  wait_for 15 test -s "$SDL_DISKAUDIOFILE" || fail "nothing was played"
  if [[ "$1" == exit ]]; then
    local shown
    shown=$(xdotool search --onlyvisible --class '^zelkmusic$' | wc -l)
    xdotool windowfocus --sync "$MAIN_WIN" 2>/dev/null || true
    xdotool key --window "$MAIN_WIN" ctrl+q
    wait_for 10 bash -c "(( \$(xdotool search --onlyvisible --class '^zelkmusic\$' | wc -l) > $shown ))" ||
      fail "the exit showed no box for the settings it could not write"
  fi
  kill -TERM "$PLAYER_PID"
  # Well within what a session manager waits before SIGKILL.
  for _ in $(seq 20); do
    kill -0 "$PLAYER_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$PLAYER_PID" 2>/dev/null && fail "$1: still running 2 s after SIGTERM"

  [[ "$(sums)" == "$before" ]] || fail "$1: the old files changed: $(sums)"
  local said
  said=$(grep -c "Не удаётся записать файл $INI" "$E2E_DIR/player.log" || true)
  [[ "$said" == 1 ]] || fail "$1: the settings file's failure was said $said times"
  grep -q "config.ini" "$E2E_DIR/player.log" || fail "$1: the failing config.ini was not said"
}

run_case playing
wait_for 5 grep -q 'member=Notify' "$E2E_DIR/notes.log" || fail "no desktop notification was sent"
[[ $(grep -c 'member=Notify' "$E2E_DIR/notes.log") == 1 ]] || fail "more than one notification"
grep -qF "Не удаётся записать файл $INI" "$E2E_DIR/notes.log" || fail "the notification: $(cat "$E2E_DIR/notes.log")"
# The box the exit shows closes unread: what it said is told with the rest.
run_case exit
echo "e2e session end with read-only settings: passed"
