#pragma once

#include "transformer/ByteSource.h"
#include "transformer/io/PlatformFile.h"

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

    // Reads on from where the last read() ended. A regular file's position is kept here, not in
    // the system's file, where readAt() would move it on Windows.
    std::size_t read(char* buffer, std::size_t size) override;
    // Reads at most size bytes from offset; 0 at the end.
    std::size_t readAt(char* buffer, std::size_t size, unsigned long long offset) const;
    // The file's size when it is a regular file; -1 for a pipe, a terminal or a device.
    long long regularSize() const;
    // Throws a FileError when a regular file is no longer as it was opened: read then, it may have
    // given lines that it never held together.
    void checkUnchanged() const;

    const std::string& path() const { return m_path; }

    int descriptor() const { return m_fd; }

private:
    std::string m_path;
    int m_fd = -1;
    // Of a regular file, as it was opened; a size of -1 for any other.
    platform::FileStamp m_opened;
    unsigned long long m_position = 0;
};

// The reason for a FileError when a file changed while it was read.
inline constexpr const char* kFileChanged = "file changed as it was read";

} // namespace transformer
