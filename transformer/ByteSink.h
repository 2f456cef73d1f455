#pragma once

#include <cstddef>

namespace transformer {

// Where converted bytes go: a file, or a text in memory.
class ByteSink
{
public:
    virtual ~ByteSink() = default;

    // Writes all size bytes or throws.
    virtual void write(const char* data, std::size_t size) = 0;
};

} // namespace transformer
