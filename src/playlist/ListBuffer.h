#pragma once
#include "toolkit/StringList.h"

namespace zelk {

// The play list's buffer is empty between operations, also after one that failed.
class ListBufferScope {
public:
    explicit ListBufferScope(TStringList& buffer) : buffer_(buffer) {}
    ~ListBufferScope() { buffer_.Clear(); }
    ListBufferScope(const ListBufferScope&) = delete;
    ListBufferScope& operator=(const ListBufferScope&) = delete;

private:
    TStringList& buffer_;
};

} // namespace zelk
