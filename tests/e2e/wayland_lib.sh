# A Wayland desktop for the end-to-end tests (after lib.sh and prepare_player,
# whose runtime folder it shares): weston on its headless back-end, with
# Xwayland when asked. The player is left to pick its platform itself.

# start_weston [--xwayland]: exports WAYLAND_DISPLAY, and DISPLAY for Xwayland.
start_weston() {
  [[ -n "${XDG_RUNTIME_DIR:-}" ]] || fail "start_weston needs the runtime folder"
  export WAYLAND_DISPLAY="zelk-e2e-$$"
  unset DISPLAY QT_QPA_PLATFORM
  # --debug lets weston-debug read the scene graph: the windows a client shows.
  weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 --debug \
    --log="$E2E_DIR/weston.log" "$@" >"$E2E_DIR/weston.out" 2>&1 &
  E2E_PIDS+=($!)
  wait_for 15 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start"
  if [[ " $* " == *" --xwayland "* ]]; then
    wait_for 15 grep -q 'xserver listening on display :' "$E2E_DIR/weston.log" ||
      fail "weston offers no Xwayland display"
    DISPLAY=$(grep -o 'xserver listening on display :[0-9]*' "$E2E_DIR/weston.log" |
      tail -1 | grep -o ':[0-9]*$')
    export DISPLAY
    # Weston starts Xwayland at the first X client.
    wait_for 30 xdpyinfo || fail "Xwayland on $DISPLAY does not answer"
  fi
}

# The compositor's own view: the top-level windows of Wayland clients, one
# "title WIDTHxHEIGHT" a line.
wayland_windows() {
  timeout 10 weston-debug scene-graph 2>/dev/null | python3 -c '
import re, sys
title = None
for line in sys.stdin:
    m = re.search(r"role xdg_toplevel, .*top-level window \x27(.*)\x27 of ", line)
    if m:
        title = m.group(1)
        continue
    m = re.search(r"position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)", line)
    if m and title is not None:
        x1, y1, x2, y2 = map(int, m.groups())
        print(f"{title} {x2 - x1}x{y2 - y1}")
        title = None
'
}

# True when the compositor shows a top-level window "title WIDTHxHEIGHT".
wayland_shows() {
  wayland_windows | grep -qxF "$1"
}

# The disk driver's output holds at least $1 seconds of a loud tone (16-bit
# or float samples, 44.1 or 48 kHz stereo).
heard_tone() {
  python3 - "$SDL_DISKAUDIOFILE" "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read() if sys.argv[1] else b""
need = float(sys.argv[2])
for code, size, scale in (("h", 2, 32768), ("f", 4, 1.0)):
    count = len(data) // size
    if count < need * 44100 * 2:
        continue
    vals = struct.unpack(f"<{count}{code}", data[: count * size])
    loud = [abs(v) / scale for v in vals[0::2]]
    if 0.2 < max(loud) <= 1.01 and sum(1 for v in loud if v > 0.1) > need * 44100 / 2:
        sys.exit(0)
sys.exit(1)
PY
}

# Ends the player through MPRIS and waits for it; fails on a non-zero exit.
quit_through_mpris() {
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.zelkmusic \
    /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Quit >/dev/null || fail "Quit was refused"
  local code=0
  wait_for 15 bash -c "! kill -0 $PLAYER_PID" || fail "Quit did not end the program"
  wait "$PLAYER_PID" || code=$?
  ((code == 0)) || fail "the program ended with $code"
}

# The value of key $2 in section $1 of the settings file.
ini_value() {
  tr -d '\r' <"$INI" | awk -v s="[$1]" -v k="$2" '
    $0 == s { inside = 1; next }
    /^\[/ { inside = 0 }
    inside && index($0, k "=") == 1 { print substr($0, length(k) + 2); exit }'
}
