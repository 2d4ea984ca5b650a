#!/usr/bin/env bash
# The player as `cmake --install` lays it out, in a temporary DESTDIR that its
# user cannot write: it finds its sound module from its own place and plays,
# keeps its files in $XDG_CONFIG_HOME/zelkmusic/ and writes nothing under
# $XDG_DATA_HOME; its desktop entry and metainfo validate and the mime package
# gives *.ZelkList its type. Without the module it runs silent and says so once.
# As root (CI) the installed player runs as `nobody`, for whom the tree is
# read-only as it is for a user of an installed package.
source "$(dirname "$0")/lib.sh"
need_tools sox
build="$(cd "$(dirname "$E2E_EXE_SRC")" && pwd)"
root="$E2E_DIR/root"
# The tree is made read-only below: writable again before it is removed.
trap 'chmod -R u+w "$root" 2>/dev/null || true; e2e_cleanup' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$E2E_DIR/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -5 "$E2E_DIR/install.log")"
PLAYER="$root/usr/bin/zelkmusic"
[[ -x "$PLAYER" && -f "$root/usr/lib/zelkmusic/zelkmusic-audio.so" &&
  -f "$root/usr/lib/zelkmusic/zelkmusic-ffmpeg.so" ]] || fail "the layout is incomplete"
for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256 scalable; do
  ls "$root/usr/share/icons/hicolor/$size/apps/"zelkmusic.* >/dev/null 2>&1 || fail "no $size icon"
done

# The installed entry and metainfo validate.
entry="$root/usr/share/applications/ZelkMusic.desktop"
out=$(desktop-file-validate "$entry" 2>&1) && [[ -z "$out" ]] || fail "desktop entry: $out"
grep -qx 'Exec=zelkmusic %f' "$entry" || fail "the entry does not start the player with its file"
grep -qx 'Categories=AudioVideo;Audio;Player;' "$entry" || fail "the entry is not in the menu"
out=$(appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml 2>&1) ||
  fail "metainfo: $out"

# The mime package, built into a data folder of its own, types a *.ZelkList.
data="$E2E_DIR/mimedata"
mkdir -p "$data/mime/packages"
cp "$root"/usr/share/mime/packages/*.xml "$data/mime/packages/"
XDG_DATA_HOME="$data" update-mime-database "$data/mime" || fail "update-mime-database refuses the package"
printf '/music/a.mp3\r\n' >"$E2E_DIR/Мой список.ZelkList"
type=$(XDG_CURRENT_DESKTOP=GNOME XDG_DATA_HOME="$data" xdg-mime query filetype "$E2E_DIR/Мой список.ZelkList")
[[ "$type" == application/x-zelk-list ]] || fail "xdg-mime gives '$type' for a play list"
# And the installed entry is what opens it.
mkdir -p "$data/applications"
cp "$entry" "$data/applications/"
update-desktop-database "$data/applications" || fail "update-desktop-database refuses the entry"
# GLib offers only entries whose program it finds on PATH.
# Read whole first: grep -q leaving early would kill gio with SIGPIPE, a failure under pipefail.
offered=$(PATH="$root/usr/bin:$PATH" XDG_DATA_HOME="$data" gio mime application/x-zelk-list 2>&1) || true
grep -q "Default application.*ZelkMusic.desktop" <<<"$offered" ||
  fail "no application for play lists: $offered"

# A user for whom the installed tree is read-only, and folders of its own.
start_xvfb
mkdir -p "$E2E_DIR/home/.config/zelkmusic" "$E2E_DIR/home/.local/share" "$E2E_DIR/runtime" "$E2E_DIR/out"
chmod 700 "$E2E_DIR/runtime"
chmod -R a-w "$root"
as_user=()
if ((EUID == 0)); then
  chmod 755 "$E2E_DIR"
  chown -R nobody:nogroup "$E2E_DIR/home" "$E2E_DIR/runtime" "$E2E_DIR/out"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
export HOME="$E2E_DIR/home" XDG_RUNTIME_DIR="$E2E_DIR/runtime"
export XDG_CONFIG_HOME="$E2E_DIR/home/.config" XDG_DATA_HOME="$E2E_DIR/home/.local/share"
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_DIR/out/audio.raw"
files="$XDG_CONFIG_HOME/zelkmusic"

# The last list and track, so that the start plays by itself.
track="$E2E_DIR/music/тон 440.wav"
mkdir -p "$(dirname "$track")"
sox -n -r 44100 -c 2 -b 16 "$track" synth 6 sine 440 vol 0.5
chmod -R a+rX "$E2E_DIR/music"
prepare_autoplay() {
  printf '%s\r\n' "$track" >"$files/quicksave.ZelkList"
  printf '6000\r\n0\r\n0\r\n' >"$files/config.ini"
  printf '[Loadd]\nChecked=1\n[LoadPL]\nChecked=1\n[AutoPlay]\nChecked=1\n[TrackNum]\nChecked=1\n[MiniPlayer]\nVisible=0\n' \
    >"$files/zelkmusic.INI"
  ((EUID != 0)) || chown -R nobody:nogroup "$files"
}

start_installed() {
  "${as_user[@]}" "$PLAYER" >"$E2E_DIR/player.log" 2>&1 &
  PLAYER_PID=$!
  E2E_PIDS+=($PLAYER_PID)
  wait_for 20 window_of_size 290 95 ||
    fail "the installed player showed no window: $(cat "$E2E_DIR/player.log")"
  MAIN_WIN=$(window_of_size 290 95)
}

# A first start there: every default (the first-start place), files made in $files.
start_installed
window_geometry "$MAIN_WIN"
[[ "$X" == 200 && "$Y" == 110 ]] || fail "a first start put the window at $X,$Y"
sleep 1.5
quit_with_ctrl_q
[[ -f "$files/zelkmusic.INI" ]] || fail "the first start wrote no settings into $files"

prepare_autoplay
start_installed
# The window's class is the one the entry names, so the menu's launcher finds it.
class=$(grep -oP '^StartupWMClass=\K.*' "$entry")
xprop -id "$MAIN_WIN" WM_CLASS | grep -q "\"$class\"" ||
  fail "window class $(xprop -id "$MAIN_WIN" WM_CLASS) is not $class"
wait_for 15 test -s "$SDL_DISKAUDIOFILE" || fail "nothing was played: $(cat "$E2E_DIR/player.log")"
python3 - "$SDL_DISKAUDIOFILE" <<'PY' || fail "the output is silent"
import struct, sys
data = open(sys.argv[1], "rb").read()[-44100 * 4:]
vals = struct.unpack(f"<{len(data) // 2}h", data[: len(data) // 2 * 2])
sys.exit(0 if vals and max(abs(v) for v in vals) > 4000 else 1)
PY
sleep 1
quit_with_ctrl_q
grep -q '^Top=' "$files/zelkmusic.INI" || fail "the settings were not written into $files"
[[ -z "$(find "$root" -newer "$track" -print -quit)" ]] || fail "the player wrote into its own tree"
[[ -z "$(find "$XDG_DATA_HOME" -mindepth 1 -print -quit)" ]] ||
  fail "the installed player wrote under XDG_DATA_HOME: $(find "$XDG_DATA_HOME" -mindepth 1)"
echo "installed player: played, settings in $files, nothing under XDG_DATA_HOME"

# The module missing from the layout: the player runs, plays nothing, and one
# box says that sound is unavailable.
chmod u+w "$root/usr/lib/zelkmusic"
rm "$root/usr/lib/zelkmusic/zelkmusic-audio.so"
chmod a-w "$root/usr/lib/zelkmusic"
rm -f "$SDL_DISKAUDIOFILE"
prepare_autoplay
start_installed
windows() { xdotool search --onlyvisible --name '^Zelk music$' | wc -l; }
wait_for 15 bash -c "(( \$(xdotool search --onlyvisible --name '^Zelk music\$' | wc -l) == 2 ))" ||
  fail "no box said that sound is unavailable"
sleep 3
[[ $(windows) == 2 ]] || fail "$(windows) windows: the box came more than once"
[[ ! -s "$SDL_DISKAUDIOFILE" ]] || fail "sound came without its module"
kill -0 "$PLAYER_PID" || fail "the player ended without its module"
box=$(xdotool search --onlyvisible --name '^Zelk music$' | grep -vx "$MAIN_WIN" | head -1)
xdotool windowfocus --sync "$box" 2>/dev/null || true
# The press closes the box: the release has no window left to go to.
xdotool key Return 2>/dev/null || true
wait_for 5 bash -c "(( \$(xdotool search --onlyvisible --name '^Zelk music\$' | wc -l) == 1 ))" ||
  fail "the box did not close"
sleep 2
[[ $(windows) == 1 ]] || fail "the box came back"
quit_with_ctrl_q
echo "e2e installed: passed"
