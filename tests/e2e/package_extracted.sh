#!/usr/bin/env bash
# The Debian package, unpacked with dpkg-deb into a temporary root (never
# installed): its control data is well formed (a synopsis and paragraphs, no
# maintainer scripts), it carries its licence, and the unpacked player finds its
# sound module in ../lib/zelkmusic/, keeps its files in $XDG_CONFIG_HOME/zelkmusic/
# and plays. As root (CI) the player runs as `nobody`, for whom the tree is
# read-only as it is for a user of the installed package.
#   tests/e2e/package_extracted.sh build-package/zelkmusic_<version>_<arch>.deb
source "$(dirname "$0")/lib.sh"
deb="$E2E_EXE_SRC"
[[ -f "$deb" ]] || fail "no package at '$deb'"
need_tools sox
root="$E2E_DIR/root"
trap 'chmod -R u+w "$root" 2>/dev/null || true; e2e_cleanup' EXIT

# The control data.
description=$(dpkg-deb -f "$deb" Description)
[[ "$(head -1 <<<"$description")" == "audio player with one play list and skinned windows" ]] ||
  fail "the synopsis is '$(head -1 <<<"$description")'"
# Every further line is indented; a lone " ." parts paragraphs; no list separator leaks.
if tail -n +2 <<<"$description" | grep -qvE '^ ([^ .]|\.$)'; then
  fail "the description is not in control-file form: $description"
fi
if grep -q ';' <<<"$description"; then fail "the description holds a ';': $description"; fi
grep -qx ' \.' <<<"$description" || fail "the description has one paragraph only"
dpkg-deb -f "$deb" Depends | grep -q 'libsdl2' || fail "Depends misses the module's libraries"
# FFmpeg is linked into its plug-in.
if dpkg-deb -f "$deb" Depends | grep -qE 'libav|libsw'; then
  fail "Depends names Debian's FFmpeg: $(dpkg-deb -f "$deb" Depends)"
fi
mkdir -p "$E2E_DIR/control"
dpkg-deb -e "$deb" "$E2E_DIR/control"
for script in preinst postinst prerm postrm triggers shlibs; do
  [[ ! -e "$E2E_DIR/control/$script" ]] || fail "the package has a $script: $(cat "$E2E_DIR/control/$script")"
done

# The files.
dpkg-deb -x "$deb" "$root"
PLAYER="$root/usr/bin/zelkmusic"
[[ -x "$PLAYER" && -f "$root/usr/lib/zelkmusic/zelkmusic-audio.so" &&
  -f "$root/usr/lib/zelkmusic/zelkmusic-ffmpeg.so" ]] || fail "the layout is incomplete"
copyright="$root/usr/share/doc/zelkmusic/copyright"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
  fail "no machine-readable copyright file"
grep -q '<project_license>MIT</project_license>' "$root"/usr/share/metainfo/*.metainfo.xml ||
  fail "the metainfo does not name the licence"

# A user for whom the unpacked tree is read-only, and folders of its own.
start_xvfb
mkdir -p "$E2E_DIR/home/.config/zelkmusic" "$E2E_DIR/home/.local/share" "$E2E_DIR/runtime" \
  "$E2E_DIR/out" "$E2E_DIR/music"
chmod 700 "$E2E_DIR/runtime"
export HOME="$E2E_DIR/home" XDG_RUNTIME_DIR="$E2E_DIR/runtime"
export XDG_CONFIG_HOME="$E2E_DIR/home/.config" XDG_DATA_HOME="$E2E_DIR/home/.local/share"
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_DIR/out/audio.raw"
files="$XDG_CONFIG_HOME/zelkmusic"

# The last list and track, so that the start plays by itself.
track="$E2E_DIR/music/тон 440.wav"
sox -n -r 44100 -c 2 -b 16 "$track" synth 6 sine 440 vol 0.5
printf '%s\r\n' "$track" >"$files/quicksave.ZelkList"
printf '6000\r\n0\r\n0\r\n' >"$files/config.ini"
printf '[Loadd]\nChecked=1\n[LoadPL]\nChecked=1\n[AutoPlay]\nChecked=1\n[TrackNum]\nChecked=1\n[MiniPlayer]\nVisible=0\n' \
  >"$files/zelkmusic.INI"
chmod -R a-w "$root"
as_user=()
if ((EUID == 0)); then
  chmod 755 "$E2E_DIR"
  chmod -R a+rX "$E2E_DIR/music"
  chown -R nobody:nogroup "$E2E_DIR/home" "$E2E_DIR/runtime" "$E2E_DIR/out"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

"${as_user[@]}" "$PLAYER" >"$E2E_DIR/player.log" 2>&1 &
PLAYER_PID=$!
E2E_PIDS+=($PLAYER_PID)
wait_for 20 window_of_size 290 95 || fail "the unpacked player showed no window"
MAIN_WIN=$(window_of_size 290 95)
wait_for 15 test -s "$SDL_DISKAUDIOFILE" || fail "nothing was played"
# At least a second of samples, and the last of them the tone, not silence.
wait_for 15 bash -c "(( \$(stat -c %s '$SDL_DISKAUDIOFILE') >= 44100 * 4 ))" ||
  fail "the output stopped after $(stat -c %s "$SDL_DISKAUDIOFILE") bytes"
python3 - "$SDL_DISKAUDIOFILE" <<'PY' || fail "the output is silent"
import struct, sys
data = open(sys.argv[1], "rb").read()[-44100 * 4:]
vals = struct.unpack(f"<{len(data) // 2}h", data[: len(data) // 2 * 2])
sys.exit(0 if vals and max(abs(v) for v in vals) > 4000 else 1)
PY
quit_with_ctrl_q
grep -q '^Top=' "$files/zelkmusic.INI" || fail "the settings were not written into $files"
[[ -z "$(find "$root" -newer "$track" -print -quit)" ]] || fail "the player wrote into its own tree"
echo "e2e package: unpacked player played, settings in $files"
