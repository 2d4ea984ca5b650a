#pragma once
#include "backends/audio/Decoder.h"

namespace zelk::audio {

// The FFmpeg plug-in's one exported function: a decoder for the file, owned
// by the caller and released through its virtual destructor (the plug-in's
// code frees what the plug-in made). Throws MediaError as the decoders do.
using FfmpegDecoderFactory = Decoder* (*)(const char* path, int rate, int channels);
inline constexpr const char* kFfmpegDecoderFactory = "zelk_ffmpeg_decoder_open";

} // namespace zelk::audio

// Defined in the plug-in only (FfmpegPluginEntry.cpp).
extern "C" __attribute__((visibility("default"))) zelk::audio::Decoder*
zelk_ffmpeg_decoder_open(const char* path, int rate, int channels);
