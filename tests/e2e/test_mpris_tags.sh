#!/usr/bin/env bash
# MPRIS metadata from the tracks' own tags (ID3v2.3 in UTF-16, ASF, RIFF INFO), Cyrillic
# included, and the file name where a file has none: made with ffmpeg here.
source "$(dirname "$0")/lib.sh"
need_tools ffmpeg playerctl
start_xvfb
start_session_bus
prepare_player
printf '[MiniPlayer]\r\nVisible=0\r\n' >"$INI"
music="$E2E_DIR/music"
mkdir -p "$music"
make() { # file, codec options..., then the tags
  local file=$1; shift
  ffmpeg -nostdin -loglevel error -f lavfi -i "sine=frequency=440:duration=20" -ac 2 "$@" "$file" ||
    fail "ffmpeg could not write $file"
}
tags=(-metadata "title=Песня о тегах" -metadata "artist=Исполнитель" -metadata "album=Альбом"
  -metadata "track=3/12")
make "$music/a.mp3" -c:a libmp3lame -id3v2_version 3 "${tags[@]}"
make "$music/b.wma" -c:a wmav2 "${tags[@]}"
make "$music/c.wav" -c:a pcm_s16le "${tags[@]}"
make "$music/Без тегов.wav" -c:a pcm_s16le -map_metadata -1 -fflags +bitexact
autoplay_list "$music/a.mp3" "$music/b.wma" "$music/c.wav" "$music/Без тегов.wav"

start_player
expect_track() { # url's file name, then title, artist, album, track
  wait_for 10 bash -c "[[ \"\$(playerctl -p zelkmusic metadata xesam:url 2>/dev/null)\" == *'$1' ]]" ||
    fail "$1 did not start: $(mpris metadata xesam:url)"
  [[ "$(mpris metadata xesam:title)" == "$2" ]] || fail "$1: title $(mpris metadata xesam:title)"
  [[ "$(mpris metadata xesam:artist)" == "$3" ]] || fail "$1: artist $(mpris metadata xesam:artist)"
  [[ "$(mpris metadata xesam:album)" == "$4" ]] || fail "$1: album $(mpris metadata xesam:album)"
  [[ "$(mpris metadata xesam:trackNumber)" == "$5" ]] ||
    fail "$1: track $(mpris metadata xesam:trackNumber)"
  local length
  length=$(mpris metadata mpris:length)
  ((length > 19000000 && length < 21000000)) || fail "$1: length $length"
}
expect_track a.mp3 "Песня о тегах" "Исполнитель" "Альбом" 3
playerctl -p zelkmusic next
expect_track b.wma "Песня о тегах" "Исполнитель" "Альбом" 3
playerctl -p zelkmusic next
expect_track c.wav "Песня о тегах" "Исполнитель" "Альбом" 3
playerctl -p zelkmusic next
expect_track "%D1%82%D0%B5%D0%B3%D0%BE%D0%B2.wav" "Без тегов" "" "" ""
echo "OK"
