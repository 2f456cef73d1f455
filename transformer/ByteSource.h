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

    // True for a pipe or a terminal, whose bytes arrive over time: there a read that returns less
    // than asked means that nothing more has come yet, and the reader hands on the lines it holds
    // before it waits for more.
    virtual bool arrivesOverTime() const { return false; }
};

} // namespace transformer
