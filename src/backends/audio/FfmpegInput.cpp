/*
 * Presents a regular file to FFmpeg as if it began after its leading ID3v2 tags. The factory walks
 * the tags to find the start offset, then wraps the descriptor in an AVIOContext whose callbacks
 * get the object itself as their opaque pointer. Both callbacks share a position counted from that
 * start, and reads use pread, so the descriptor's own offset plays no part. The object owns the
 * descriptor, the context and its buffer, so it has to outlive the format context reading through
 * it.
 */
#include "backends/audio/FfmpegInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace zelk::audio {

namespace {

// A second tagger may put its tag in front of the first.
constexpr int kMaxTags = 4;
constexpr int kBufferSize = 64 * 1024;

// The length of the ID3v2 tag whose header this is, footer included; 0 when it is none.
std::uint64_t id3v2Length(const std::array<std::uint8_t, 10>& h) {
    if (h[0] != 'I' || h[1] != 'D' || h[2] != '3' || h[3] < 2 || h[3] > 4 || h[4] == 0xFF) return 0;
    std::uint64_t size = 0;
    // The size is four bytes of seven bits each, high bit clear: 00 00 02 01 gives 2 * 128 + 1 =
    // 257, so the tag takes 267 bytes, or 277 with a footer.
    for (std::size_t i = 6; i < 10; ++i) {
        if (h[i] & 0x80) return 0;
        size = size << 7 | h[i];
    }
    const bool footer = h[3] == 4 && (h[5] & 0x10);
    return 10 + size + (footer ? 10 : 0);
}

// Fills the whole array or fails: short reads are continued, and a file ending inside the ten
// bytes counts as no header.
bool readAt(int fd, std::array<std::uint8_t, 10>& out, std::uint64_t offset) {
    std::size_t got = 0;
    while (got < out.size()) {
        const ssize_t n =
            ::pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::unique_ptr<FfmpegInput> FfmpegInput::pastId3v2(const std::string& path) {
    // Non-blocking: a FIFO is left to FFmpeg, which refuses or reads it as before.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat st {};
    std::uint64_t start = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        std::array<std::uint8_t, 10> header{};
        for (int n = 0; n < kMaxTags && readAt(fd, header, start); ++n) {
            const std::uint64_t length = id3v2Length(header);
            if (length == 0) break;
            start += length;
        }
    }
    // A nonzero start also means fstat succeeded, so st_size below is valid.
    if (start == 0) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<FfmpegInput> input(
        new FfmpegInput(fd, start, static_cast<std::uint64_t>(st.st_size)));
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    if (buffer)
        input->context_ = avio_alloc_context(buffer, kBufferSize, 0, input.get(),
                                             &FfmpegInput::read, nullptr, &FfmpegInput::seek);
    // From here the input owns the descriptor and its destructor closes it; only the buffer, not
    // yet held by a context, is freed by hand.
    if (!input->context_) {
        av_free(buffer);
        return nullptr; // FFmpeg opens the path and reads through the tag
    }
    return input;
}

FfmpegInput::FfmpegInput(int fd, std::uint64_t start, std::uint64_t size)
    : fd_(fd), start_(start), size_(size) {}

FfmpegInput::~FfmpegInput() {
    if (context_) {
        // The buffer is freed through the context because libavformat may have replaced the one
        // allocated at the start; avio_context_free leaves it alone.
        av_freep(&context_->buffer);
        avio_context_free(&context_);
    }
    ::close(fd_);
}

int FfmpegInput::read(void* self, std::uint8_t* buffer, int size) {
    auto& in = *static_cast<FfmpegInput*>(self);
    const std::uint64_t at = in.start_ + in.position_;
    // A tag claiming more than the file holds puts the start past the end, which reads as an empty
    // input.
    if (at >= in.size_ || size <= 0) return AVERROR_EOF;
    for (;;) {
        const ssize_t n =
            ::pread(in.fd_, buffer, static_cast<std::size_t>(size), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return AVERROR(errno);
        if (n == 0) return AVERROR_EOF;
        in.position_ += static_cast<std::uint64_t>(n);
        return static_cast<int>(n);
    }
}

std::int64_t FfmpegInput::seek(void* self, std::int64_t offset, int whence) {
    auto& in = *static_cast<FfmpegInput*>(self);
    const auto length = static_cast<std::int64_t>(in.size_ > in.start_ ? in.size_ - in.start_ : 0);
    whence &= ~AVSEEK_FORCE;
    // A size query returns the length without the tags and leaves the position alone.
    if (whence == AVSEEK_SIZE) return length;
    std::int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<std::int64_t>(in.position_);
    else if (whence == SEEK_END)
        base = length;
    else if (whence != SEEK_SET)
        return AVERROR(EINVAL);
    // The base is never negative, so the subtraction cannot overflow. Seeking past the end is
    // accepted, and the next read then reports end of file.
    if (offset > INT64_MAX - base || base + offset < 0) return AVERROR(EINVAL);
    in.position_ = static_cast<std::uint64_t>(base + offset);
    return base + offset;
}

} // namespace zelk::audio
