#!/usr/bin/env bash
# Fetches the FFmpeg the WMA plug-in is built from: Debian 12's own source package
# (the newest of bookworm and bookworm-security), unpacked with its patches into
# .deps/ffmpeg/ (FFMPEG_DIR moves it; then tell CMake -DZELK_FFMPEG_SOURCE=<it>).
# Done once: an unpacked tree is kept (remove it to fetch a newer one).
# apt downloads it through a private sources list and private state (the system's
# sources, pins and state are neither read nor changed; its apt.conf, a proxy say,
# still applies) and checks every file against Debian's signed indexes (the archive
# keys of debian-archive-keyring).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dest="${FFMPEG_DIR:-$root/.deps/ffmpeg}"
[[ -x "$dest/configure" ]] && exit 0

fail() { echo "fetch-ffmpeg: $*" >&2 && exit 1; }
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[[ -r $keyring ]] || fail "no Debian archive keys at $keyring (install debian-archive-keyring)"
for tool in apt-get dpkg-source; do
  command -v "$tool" >/dev/null || fail "$tool is missing (install apt and dpkg-dev)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zelk-ffmpeg.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{lists/partial,cache/archives/partial,parts,prefs,src}
cat >"$work/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF
# apt run by root downloads as _apt: let it write where it downloads.
if ((EUID == 0)) && id _apt >/dev/null 2>&1; then
  chmod 755 "$work" && chown -R _apt "$work/lists" "$work/cache" "$work/src"
fi
apt=(apt-get -q -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts="$work/parts"
  -o Dir::Etc::Preferences="$work/prefs/none" -o Dir::Etc::PreferencesParts="$work/prefs"
  -o Dir::State="$work" -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache"
  -o Dir::State::status=/var/lib/dpkg/status)

echo "fetch-ffmpeg: reading Debian's bookworm and bookworm-security source indexes"
"${apt[@]}" update >"$work/update.log" 2>&1 || {
  cat "$work/update.log" >&2
  fail "apt could not read Debian's source indexes (network, or a bad signature above)"
}
grep -q '^[WE]:' "$work/update.log" && {
  cat "$work/update.log" >&2
  fail "apt reported a problem with Debian's source indexes (above)"
}
echo "fetch-ffmpeg: downloading the ffmpeg source package"
(cd "$work/src" && "${apt[@]}" source --download-only ffmpeg) >"$work/source.log" 2>&1 || {
  cat "$work/source.log" >&2
  fail "apt could not download or verify the ffmpeg source package"
}
dsc=$(ls "$work"/src/ffmpeg_*.dsc 2>/dev/null) || fail "apt left no ffmpeg .dsc in $work/src"
echo "fetch-ffmpeg: unpacking $(basename "$dsc") into $dest"
mkdir -p "$(dirname "$dest")"
rm -rf "$dest.part"
# The files were checked by apt; dpkg-source checks them against the .dsc again
# and applies Debian's patches.
dpkg-source -q --no-copy -x "$dsc" "$dest.part" >"$work/unpack.log" 2>&1 || {
  cat "$work/unpack.log" >&2
  fail "dpkg-source could not unpack $(basename "$dsc")"
}
[[ -x "$dest.part/configure" ]] || fail "the unpacked source has no configure script"
mv "$dest.part" "$dest"
echo "fetch-ffmpeg: FFmpeg $(basename "$dsc" .dsc | sed 's/^ffmpeg_//') in $dest"
