/*
 * Collects the tags of one file by probing its bytes in a fixed order. The path reader opens the
 * file and wraps the descriptor as a byte source; ReadTrackTags then walks the leading ID3v2 tags
 * and hands the offset behind them to a container reader. All readers share one TrackTags and fill
 * only empty fields, so the order of calls decides which value wins.
 */
#include "backends/tags/TrackTagFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "backends/tags/ContainerTags.h"
#include "backends/tags/Id3Tags.h"

namespace zelk::tags {

namespace {

// An ID3v2 tag may be followed by another (a tag appended by a second tagger).
constexpr int kMaxLeadingTags = 4;

// Borrows the descriptor: the caller keeps it open for as long as this object is read.
class FdSource final : public ByteSource {
public:
    FdSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    std::uint64_t size() const override { return size_; }
    std::string read(std::uint64_t offset, std::size_t count) const override {
        if (offset >= size_) return {};
        // Clamped before allocating, so a huge count costs no more than the rest of the file.
        std::string out(static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - offset)),
                        '\0');
        std::size_t got = 0;
        while (got < out.size()) {
            const ssize_t n =
                ::pread(fd_, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // On a read error, or if the file shrank since its size was taken, the caller gets the
        // shorter prefix.
        out.resize(got);
        return out;
    }

private:
    int fd_;
    std::uint64_t size_;
};

// Closes on every return path; a copy would close the same descriptor twice.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

platform::TrackTags ReadTrackTags(const ByteSource& source) {
    platform::TrackTags tags;
    std::uint64_t start = 0;
    for (int n = 0; n < kMaxLeadingTags; ++n) {
        const auto end = Id3v2End(source, start);
        if (!end) break;
        ReadId3v2(source, start, tags);
        // The next probe starts right behind this tag.
        start = *end;
    }
    if (IsAsfAt(source, start))
        ReadAsf(source, start, tags);
    else if (IsRiffWaveAt(source, start))
        ReadRiffInfo(source, start, tags);
    else
        ReadId3v1(source, tags);
    return tags;
}

platform::TrackTags FileTagReader::read(const std::string& path) const {
    // Non-blocking, so that a FIFO given as a track cannot hold the caller.
    const Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return ReadTrackTags(FdSource(file.fd, static_cast<std::uint64_t>(st.st_size)));
}

} // namespace zelk::tags
