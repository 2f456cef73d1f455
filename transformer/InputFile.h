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
    // Reads at most size bytes from offset, leaving the position read() goes on from; 0 at the end.
    std::size_t readAt(char* buffer, std::size_t size, unsigned long long offset) const;
    // The file's size when it is a regular file; -1 for a pipe, a terminal or a device.
    long long regularSize() const;

    const std::string& path() const { return m_path; }

    int descriptor() const { return m_fd; }

private:
    std::string m_path;
    int m_fd = -1;
};

} // namespace transformer
