#pragma once

#include "transformer/ByteSink.h"
#include "transformer/ByteSource.h"

#include <stdexcept>

namespace fold {

// Standard input as raw bytes. Given twice ("-" "-"), the second reading finds what the first
// left, as with cat.
class StandardInput : public transformer::ByteSource
{
public:
    StandardInput();

    std::size_t read(char* buffer, std::size_t size) override;
};

// Standard output could not be written: nothing more can reach the reader, so the filter ends.
class OutputError : public std::runtime_error
{
public:
    explicit OutputError(int error);

    int error() const { return m_error; }

private:
    int m_error;
};

// Standard output as raw bytes; a failed write throws OutputError.
class StandardOutput : public transformer::ByteSink
{
public:
    StandardOutput();

    void write(const char* data, std::size_t size) override;
    // True when fd reads the very regular file that standard output appends to: copying it would
    // never reach its end.
    bool isFedBy(int fd) const;
};

} // namespace fold
