#pragma once

#include <cstddef>

namespace transformer {

// Where the decoder reads its bytes from: a file, or a text already in memory.
class ByteSource
{
public:
    virtual ~ByteSource() = default;

    // Reads at most size bytes into buffer; returns 0 only at the end of the input.
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

} // namespace transformer
