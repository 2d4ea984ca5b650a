# Shared helpers of the end-to-end tests: a private Xvfb, a private home and a
# copy of the player in its own folder (its settings live beside it).
set -euo pipefail

E2E_EXE_SRC="$1"
E2E_DIR="$(mktemp -d /tmp/zelk-e2e-XXXXXX)"
E2E_PIDS=()

e2e_cleanup() {
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  sleep 0.2
  for pid in "${E2E_PIDS[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  # Under the sanitizers the player's reports outlive the test folder (UBSan writes
  # only to the player's output), so that the run fails on them.
  if [[ -n "${ZELK_SANITIZER_LOGS:-}" ]] &&
    grep -qE 'runtime error:|ERROR: [A-Za-z]+Sanitizer' "$E2E_DIR"/*.log 2>/dev/null; then
    cat "$E2E_DIR"/*.log >"$ZELK_SANITIZER_LOGS/e2e-$(basename "$0" .sh).$$.log"
  fi
  rm -rf "$E2E_DIR"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [[ -s "$E2E_DIR/player.log" ]]; then
    echo "--- the player's output:" >&2
    tail -n 30 "$E2E_DIR/player.log" >&2
  fi
  if [[ -n "${DISPLAY:-}" ]] && command -v import >/dev/null; then
    import -window root "/tmp/zelk-e2e-fail-$(basename "$0" .sh).png" 2>/dev/null || true
  fi
  exit 1
}

# Fails unless every program named is on the path (the test command installs them).
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is needed (scripts/install-deps.sh --test)"
  done
}

# Waits up to $1 seconds for the command in the rest of the arguments to succeed.
wait_for() {
  local limit=$1; shift
  local end=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < end)) || return 1
    sleep 0.1
  done
}

# Its screen is $1 (width x height) when given.
start_xvfb() {
  # -displayfd lets the server pick a free number itself, so tests run side by side.
  # -noreset: without it the server resets whenever its last client leaves (each
  # xdotool, xdpyinfo), and a player connecting meanwhile is refused.
  local fifo="$E2E_DIR/xvfb.display"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${1:-1280x800}x24" -nolisten tcp -noreset 3>"$fifo" >"$E2E_DIR/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  local n=""
  read -r -t 10 n <"$fifo" || true
  [[ -n "$n" ]] || fail "no Xvfb display could be started"
  export DISPLAY=":$n"
  wait_for 10 xdpyinfo || fail "Xvfb on :$n does not answer"
}

# Plays through a private sound server with a null sink (the test sources
# tests/support/pulse_server.sh first), stopped with the test.
start_sound_server() {
  pulse_start "$E2E_DIR/pulse" || fail "no $PULSE_FLAVOUR server could be started"
  E2E_PIDS+=("${PULSE_PIDS[@]}")
  trap 'pulse_stop; e2e_cleanup' EXIT
  export SDL_AUDIODRIVER=pulseaudio
  unset SDL_DISKAUDIOFILE
}

# A player of our own: copied into the test folder, with a private home.
prepare_player() {
  mkdir -p "$E2E_DIR/app" "$E2E_DIR/home" "$E2E_DIR/runtime"
  chmod 700 "$E2E_DIR/runtime"
  cp "$E2E_EXE_SRC" "$E2E_DIR/app/zelkmusic"
  # Sound comes from the module beside the executable, FFmpeg from its plug-in.
  cp "$(dirname "$E2E_EXE_SRC")/zelkmusic-audio.so" "$(dirname "$E2E_EXE_SRC")/zelkmusic-ffmpeg.so" \
    "$E2E_DIR/app/"
  export HOME="$E2E_DIR/home" XDG_RUNTIME_DIR="$E2E_DIR/runtime"
  export XDG_CONFIG_HOME="$E2E_DIR/home/.config" XDG_DATA_HOME="$E2E_DIR/home/.local/share"
  export QT_QPA_PLATFORM=xcb
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_DIR/audio.raw"
  PLAYER="$E2E_DIR/app/zelkmusic"
  INI="$E2E_DIR/app/zelkmusic.INI"
}

# The shown window of the player that has this size (the windows share one title).
window_of_size() {
  local w X Y WIDTH HEIGHT SCREEN WINDOW
  for w in $(xdotool search --onlyvisible --class '^zelkmusic$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null)" || continue
    if [[ "$WIDTH" == "$1" && "$HEIGHT" == "$2" ]]; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

start_player() {
  "$PLAYER" >"$E2E_DIR/player.log" 2>&1 &
  PLAYER_PID=$!
  E2E_PIDS+=($PLAYER_PID)
  wait_for 20 window_of_size 290 95 || fail "the main window did not appear"
  MAIN_WIN=$(window_of_size 290 95)
}

# Geometry of a window: sets X, Y, WIDTH, HEIGHT.
window_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
}

screenshot() {
  command -v import >/dev/null && import -window root "$1" 2>/dev/null || true
}

# Quits with Ctrl+Q, asking again should the first press come before the window
# has the focus, and waits for the program to end.
quit_with_ctrl_q() {
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$MAIN_WIN" 2>/dev/null || true
    # A quick exit can take the window away before the key-ups are sent: xdotool's
    # BadWindow then only says the player has gone, and the keys it left held are let go
    # (a held Ctrl and q would repeat into the next player).
    xdotool key --window "$MAIN_WIN" ctrl+q 2>/dev/null || true
    xdotool keyup q ctrl 2>/dev/null || true
    wait_for 5 bash -c "! kill -0 $PLAYER_PID" && return 0
  done
  fail "Ctrl+Q did not end the program"
}

# A session bus of our own for the player and the test's clients.
start_session_bus() {
  local out="$E2E_DIR/dbus.address"
  dbus-daemon --session --nofork --print-address=1 >"$out" 2>"$E2E_DIR/dbus.log" &
  E2E_PIDS+=($!)
  wait_for 10 test -s "$out" || fail "no private dbus-daemon"
  DBUS_SESSION_BUS_ADDRESS="$(head -1 "$out")"
  export DBUS_SESSION_BUS_ADDRESS
}

# A track of $2 seconds of a 440 Hz tone at $1, listed for the next start and
# played by itself then.
autoplay_track() {
  local track="$1" seconds="$2"
  mkdir -p "$(dirname "$track")"
  sox -n -r 44100 -c 2 -b 16 "$track" synth "$seconds" sine 440 vol 0.5
  autoplay_list "$track"
}

# The given tracks listed for the next start, which plays the first of them.
autoplay_list() {
  printf '%s\r\n' "$@" >"$E2E_DIR/app/quicksave.ZelkList"
  printf '0\r\n0\r\n0\r\n' >"$E2E_DIR/app/config.ini"
  cat >>"$INI" <<INI
[Loadd]
Checked=1
[LoadPL]
Checked=1
[AutoPlay]
Checked=1
INI
}

# The player's MPRIS property through playerctl, empty when it is not there.
mpris() {
  playerctl -p zelkmusic "$@" 2>/dev/null || true
}

# Opens the options dialog from the main window's context menu: "Настройки" is
# its sixth item (separators are passed over).
open_options() {
  window_geometry "$MAIN_WIN"
  xdotool mousemove $((X + 150)) $((Y + 60)) click 3
  sleep 0.4
  for _ in 1 2 3 4 5 6; do xdotool key Down; done
  xdotool key Return
  wait_for 3 xdotool search --onlyvisible --name '^Настройки$'
}
