#pragma once

#include <cstddef>

namespace transformer {

// Where converted bytes go: a file, or a text in memory.
class ByteSink
{
public:
    virtual ~ByteSink() = default;

    // Writes all size bytes or throws. A sink may still be reading data after it returns, until
    // its next write() or wait() returns: the caller leaves those bytes unchanged until then.
    virtual void write(const char* data, std::size_t size) = 0;

    // Returns once no byte handed to write() is still being read. A failure shows at the next
    // write() or where the sink ends.
    virtual void wait() noexcept {}
};

} // namespace transformer
