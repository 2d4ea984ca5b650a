#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zelk::tags {

// Random access to the bytes of a file (or of a part of one). A read past the
// end returns what there is.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    virtual std::string read(std::uint64_t offset, std::size_t count) const = 0;
};

// Bytes already in memory: tests, fuzzing and a de-unsynchronised tag.
class StringSource final : public ByteSource {
public:
    explicit StringSource(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::string read(std::uint64_t offset, std::size_t count) const override {
        if (offset >= bytes_.size()) return {};
        return std::string(bytes_.substr(static_cast<std::size_t>(offset), count));
    }

private:
    std::string_view bytes_;
};

} // namespace zelk::tags
