#!/usr/bin/env bash
# Where the player keeps its files, on the real executable:
# - a portable copy in a world-writable sticky folder keeps them in $XDG_CONFIG_HOME/zelkmusic/,
#   never reads the settings file found beside it, and a killed player's temporary file there
#   is gone after a start;
# - an installed layout (module in ../lib/zelkmusic/) run by the owner of its tree (root in CI)
#   keeps them in XDG too and plays;
# - a list file that cannot be opened leaves the list, so the quick-save at exit keeps it.
source "$(dirname "$0")/lib.sh"
need_tools sox
start_xvfb
prepare_player
files="$XDG_CONFIG_HOME/zelkmusic"

# A pid that is surely gone: a process that has ended.
sh -c 'exit 0' &
dead=$!
wait "$dead" || true

visible_windows() { xdotool search --onlyvisible --class '^zelkmusic$' 2>/dev/null | sort; }
list_shown() { xdotool search --onlyvisible --name '^Список$' | grep -q .; }
# The deferred start-up has run when the list it shows (ShowPl) is up; the main window is
# looked up again then, since it may have been made anew meanwhile.
start_and_wait() {
  start_player
  wait_for 15 list_shown || fail "the deferred start-up did not run"
  MAIN_WIN=$(window_of_size 290 95)
}

# --- a shared folder --------------------------------------------------------------------
chmod 1777 "$E2E_DIR/app"
printf '[Plor]\nTop=300\nLeft=333\n[ShowPl]\nChecked=1\n' >"$INI"
planted=$(md5sum <"$INI")
mkdir -p "$files"
printf '[Plor]\nTop=120\nLeft=210\n[ShowPl]\nChecked=1\n' >"$files/zelkmusic.INI"
stale="$files/zelkmusic.INI.tmp$dead-12345"
echo half >"$stale"
start_and_wait
window_geometry "$MAIN_WIN"
[[ "$X" == 210 && "$Y" == 120 ]] || fail "the window came up at $X,$Y, not from $files"
wait_for 5 test ! -e "$stale" || fail "the stale temporary file is still there"
quit_with_ctrl_q
grep -q '^Top=' "$files/zelkmusic.INI" || fail "no settings in $files"
[[ "$(md5sum <"$INI")" == "$planted" ]] || fail "the settings file beside the executable was written"
for f in config.ini quicksave.ZelkList; do
  [[ ! -e "$E2E_DIR/app/$f" ]] || fail "$f was written beside the executable"
done
chmod 700 "$E2E_DIR/app"
rm -rf "$files" "$INI"
echo "shared folder: settings in $files, none beside, stale temporary file removed"

# --- a list that cannot be opened --------------------------------------------------------
first="$E2E_DIR/music/first.wav"
second="$E2E_DIR/music/second.wav"
mkdir -p "$E2E_DIR/music"
sox -n -r 22050 -c 1 -b 16 "$first" synth 3 sine 330
sox -n -r 22050 -c 1 -b 16 "$second" synth 3 sine 550
# LF line ends: a quick-save written again at exit has CR LF, so it shows the list was kept.
printf '%s\n' "$first" "$second" >"$E2E_DIR/app/quicksave.ZelkList"
printf '0\r\n0\r\n1\r\n' >"$E2E_DIR/app/config.ini"
cat >"$INI" <<INI
[Loadd]
Checked=1
[LoadPL]
Checked=1
[TrackNum]
Checked=1
[ShowPl]
Checked=1
INI
start_and_wait
before=$(visible_windows)
xdotool windowfocus --sync "$MAIN_WIN" 2>/dev/null || xdotool windowfocus "$MAIN_WIN"
xdotool key --window "$MAIN_WIN" F7
dialog_open() { [[ -n "$(comm -13 <(echo "$before") <(visible_windows))" ]]; }
wait_for 10 dialog_open || fail "F7 opened no dialog"
dialog=$(comm -13 <(echo "$before") <(visible_windows) | head -1)
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
sleep 0.5
xdotool type --delay 10 "$E2E_DIR/gone.ZelkList"
xdotool key Return
boxes() { xdotool search --onlyvisible --name '^Zelk music$' | grep -vx "$MAIN_WIN" || true; }
wait_for 10 bash -c "[[ -n \"\$(xdotool search --onlyvisible --name '^Zelk music\$' | grep -vx $MAIN_WIN)\" ]]" ||
  fail "no box reported the list that cannot be opened"
box=$(boxes | head -1)
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
wait_for 5 bash -c "[[ -z \"\$(xdotool search --onlyvisible --name '^Zelk music\$' | grep -vx $MAIN_WIN)\" ]]" ||
  fail "the box did not close"
quit_with_ctrl_q
expected=$(printf '%s\r\n' "$first" "$second" | od -An -c)
actual=$(od -An -c <"$E2E_DIR/app/quicksave.ZelkList")
[[ "$actual" == "$expected" ]] ||
  fail "the quick-save list lost the list: $(cat -A "$E2E_DIR/app/quicksave.ZelkList")"
echo "a list that cannot be opened: the list and the quick-save kept"

# --- an installed layout, run by the owner of its tree -------------------------------------
build="$(cd "$(dirname "$E2E_EXE_SRC")" && pwd)"
root="$E2E_DIR/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$E2E_DIR/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -5 "$E2E_DIR/install.log")"
PLAYER="$root/usr/bin/zelkmusic"
[[ -w "$root/usr/bin" ]] || fail "the installed tree is not the runner's own"
track="$E2E_DIR/music/тон 440.wav"
sox -n -r 44100 -c 2 -b 16 "$track" synth 6 sine 440 vol 0.5
mkdir -p "$files"
printf '%s\r\n' "$track" >"$files/quicksave.ZelkList"
printf '6000\r\n0\r\n0\r\n' >"$files/config.ini"
printf '[Loadd]\nChecked=1\n[LoadPL]\nChecked=1\n[AutoPlay]\nChecked=1\n[TrackNum]\nChecked=1\n' \
  >"$files/zelkmusic.INI"
rm -f "$SDL_DISKAUDIOFILE"
start_player
wait_for 15 test -s "$SDL_DISKAUDIOFILE" || fail "the installed player played nothing"
python3 - "$SDL_DISKAUDIOFILE" <<'PY' || fail "the output is silent"
import struct, sys, time
for _ in range(50):
    data = open(sys.argv[1], "rb").read()[-44100 * 4:]
    vals = struct.unpack(f"<{len(data) // 2}h", data[: len(data) // 2 * 2])
    if vals and max(abs(v) for v in vals) > 4000:
        sys.exit(0)
    time.sleep(0.1)
sys.exit(1)
PY
quit_with_ctrl_q
grep -q '^Top=' "$files/zelkmusic.INI" || fail "the installed player's settings are not in $files"
leftover=$(find "$root/usr/bin" -name 'zelkmusic.INI*' -o -name 'config.ini*' -o -name 'quicksave*')
[[ -z "$leftover" ]] || fail "the installed player wrote beside itself: $leftover"
echo "e2e settings place: passed"
