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
