#pragma once
#include <cstdint>
#include <memory>
#include <string>

extern "C" {
#include <libavformat/avio.h>
}

namespace zelk::audio {

// A regular file as FFmpeg's input from past the ID3v2 tags at its start. FFmpeg
// reads such a tag through before probing (a WMA or WAV behind a 100 MB tag held
// the open for half a second); skipped by its size, it costs nothing.
class FfmpegInput {
public:
    // Nothing when the file is not a regular one or has no ID3v2 tag at its start:
    // FFmpeg then opens it by its path.
    static std::unique_ptr<FfmpegInput> pastId3v2(const std::string& path);
    ~FfmpegInput();
    FfmpegInput(const FfmpegInput&) = delete;
    FfmpegInput& operator=(const FfmpegInput&) = delete;

    // Given to the format context as its pb; outlives the context.
    AVIOContext* context() const { return context_; }
    // Where FFmpeg's input starts in the file.
    std::uint64_t start() const { return start_; }

private:
    FfmpegInput(int fd, std::uint64_t start, std::uint64_t size);
    static int read(void* self, std::uint8_t* buffer, int size);
    static std::int64_t seek(void* self, std::int64_t offset, int whence);

    int fd_;
    std::uint64_t start_;
    std::uint64_t size_;         // the file's, tag included
    std::uint64_t position_ = 0; // within the input
    AVIOContext* context_ = nullptr;
};

} // namespace zelk::audio
