#!/usr/bin/env bash
# Regenerates the audio seeds of the decoder and MP3-tag fuzz targets with
# ffmpeg: tiny files of each kind the player opens, one cut short. The text
# seeds are written by hand.
set -euo pipefail
cd "$(dirname "$0")"
ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }
sine="aevalsrc=0.5*sin(2*PI*440*t):s=8000:d=0.1"
ff -f lavfi -i "$sine" -c:a libmp3lame -b:a 32k decoder/lame.mp3
ff -f lavfi -i "$sine" -c:a libmp3lame -b:a 32k -write_xing 0 -id3v2_version 0 decoder/plain.mp3
ff -f lavfi -i "$sine" -c:a pcm_s16le decoder/s16.wav
ff -f lavfi -i "$sine" -c:a pcm_u8 decoder/u8.wav
ff -f lavfi -i "aevalsrc=0.5*sin(2*PI*440*t):s=11025:d=0.2" -c:a wmav2 -b:a 32k decoder/v2.wma
head -c 700 decoder/lame.mp3 >decoder/truncated.mp3
# The tag reader sees a file's first bytes.
cp decoder/lame.mp3 mp3_info_tag/lame.mp3
ff -f lavfi -i "$sine" -c:a libmp3lame -q:a 5 mp3_info_tag/vbr.mp3
# Headers that lie: rates no card plays, a play duration near the 64-bit limit
# (the file properties object's, in 100 ns units, 64 bytes in).
python3 - <<'PY'
import struct
def wav(rate, channels=2, bits=16, frames=64):
    block = channels * bits // 8
    data = b"\x10\x00\xf0\xff" * (frames * block // 4)
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * block, block, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body
open("decoder/1hz.wav", "wb").write(wav(1))
open("decoder/1mhz.wav", "wb").write(wav(1_000_000))
wma = open("decoder/v2.wma", "rb").read()
props = bytes.fromhex("A1DCAB8C47A9CF118EE400C00C205365")
at = wma.index(props) + 64
open("decoder/endless.wma", "wb").write(wma[:at] + struct.pack("<Q", 0x7FFFFFFFFFFF0000) + wma[at + 8:])
rate = wma.index(struct.pack("<I", 11025))
open("decoder/1mhz.wma", "wb").write(wma[:rate] + struct.pack("<I", 1_000_000) + wma[rate + 4:])
PY
# Lone CRs: a line end of old Macs, or a CR inside a line.
printf '[Plor]\rTop=1\r\n[Other]\nKey=a\rb=2\nLast=3\r' >ini_file/lone-cr.INI
printf '6000\r0\r\n1\n' >config_ini/lone-cr.ini
# The tag reader: each kind of tag with Cyrillic texts, headers only.
tags=(-metadata "title=Песня" -metadata "artist=Артист" -metadata "album=Альбом" -metadata "track=3/12")
short="aevalsrc=0:s=8000:d=0.02"
ff -f lavfi -i "$short" -c:a libmp3lame -id3v2_version 3 "${tags[@]}" track_tags/id3v23.mp3
ff -f lavfi -i "$short" -c:a libmp3lame -id3v2_version 4 -write_id3v1 1 "${tags[@]}" track_tags/id3v24.mp3
ff -f lavfi -i "$short" -c:a wmav2 "${tags[@]}" track_tags/asf.wma
ff -f lavfi -i "$short" -c:a pcm_u8 "${tags[@]}" track_tags/info.wav
# A LIST chunk whose one entry claims 1.7 GB: FFmpeg asks for it at once unless capped.
python3 - <<'PY'
import struct
fmt = struct.pack("<HHIIHH", 1, 1, 8000, 16000, 2, 16)
claim = 1_699_946_528
info = b"INFO" + b"INAM" + struct.pack("<I", claim) + b"x" * 8
body = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + b"LIST" + struct.pack("<I", claim + 12) + info
open("decoder/list-1700mb.wav", "wb").write(b"RIFF" + struct.pack("<I", claim + 64) + body)
PY
