#pragma once

#include "transformer/ByteSource.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace transformer {

// A byte source over a text held in memory; the text must outlive the source.
class MemorySource : public ByteSource
{
public:
    explicit MemorySource(std::string_view bytes)
        : m_rest(bytes)
    {}

    std::size_t read(char* buffer, std::size_t size) override
    {
        const std::size_t count = std::min(size, m_rest.size());
        if (count > 0)
            std::memcpy(buffer, m_rest.data(), count);
        m_rest.remove_prefix(count);
        return count;
    }

private:
    std::string_view m_rest;
};

} // namespace transformer
