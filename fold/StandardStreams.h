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

    bool arrivesOverTime() const override { return m_arrivesOverTime; }

private:
    bool m_arrivesOverTime;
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

// Raw bytes written to a descriptor: standard output, or the file of -o or -i. A failed write
// throws OutputError.
class DescriptorOutput : public transformer::ByteSink
{
public:
    explicit DescriptorOutput(int fd);

    void write(const char* data, std::size_t size) override;
    // True when fd reads the very regular file that this output writes: copying it would never
    // reach its end.
    bool isFedBy(int fd) const;

private:
    int m_fd;
};

} // namespace fold
