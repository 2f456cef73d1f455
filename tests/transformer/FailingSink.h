#pragma once

#include "transformer/ByteSink.h"
#include "transformer/io/FileError.h"

#include <string>

// Keeps what is written, in one text; the write numbered failingWrite (from 1) fails as a full
// disk does.
class FailingSink : public transformer::ByteSink
{
public:
    void write(const char* data, std::size_t size) override
    {
        if (++m_writes == failingWrite)
            throw transformer::FileError("out.txt", "No space left on device");
        text.append(data, size);
    }

    int failingWrite = 0;
    std::string text;

private:
    int m_writes = 0;
};
