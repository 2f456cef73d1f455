#pragma once

#include "transformer/ByteSource.h"

#include <string>

namespace transformer {

// The input file, opened for reading at construction and held open until destruction.
class InputFile : public ByteSource
{
public:
    explicit InputFile(const char* path);
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::size_t read(char* buffer, std::size_t size) override;

    const std::string& path() const { return m_path; }

    int descriptor() const { return m_fd; }

private:
    std::string m_path;
    int m_fd = -1;
};

} // namespace transformer
