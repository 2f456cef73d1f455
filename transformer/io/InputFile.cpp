/*
 * Reads the input through the platform calls and turns each failed call into a FileError carrying
 * the system's reason. A regular file is read by offset from a position kept here, and its stamp
 * is taken at opening so that checkUnchanged() can notice a later write to it. Any other input is
 * read on in sequence and keeps a stamp whose size is -1, which also switches checkUnchanged()
 * off.
 */
#include "transformer/io/InputFile.h"

#include "transformer/io/FileError.h"

#include <cerrno>
#include <cstring>

namespace transformer {

InputFile::InputFile(const char* path)
    : m_path(path)
    , m_fd(platform::openForReading(path))
{
    if (m_fd < 0)
        throw FileError(m_path, std::strerror(errno));
    // A destructor does not run when its constructor throws, so the descriptor is closed here
    // before throwing.
    if (platform::isFolder(m_fd)) {
        platform::closeFile(m_fd);
        throw FileError(m_path, std::strerror(EISDIR));
    }
    if (platform::isRegularFile(m_fd))
        m_opened = platform::fileStamp(m_fd);
}

InputFile::~InputFile()
{
    platform::closeFile(m_fd);
}

std::size_t InputFile::read(char* buffer, std::size_t size)
{
    if (m_opened.size < 0) {
        const long long count = platform::readSome(m_fd, buffer, size);
        if (count < 0)
            throw FileError(m_path, std::strerror(errno));
        return static_cast<std::size_t>(count);
    }
    const std::size_t count = readAt(buffer, size, m_position);
    m_position += count;
    return count;
}

std::size_t InputFile::readAt(char* buffer, std::size_t size, unsigned long long offset) const
{
    const long long count = platform::readAt(m_fd, buffer, size, offset);
    if (count < 0)
        throw FileError(m_path, std::strerror(errno));
    return static_cast<std::size_t>(count);
}

long long InputFile::regularSize() const
{
    return platform::regularFileSize(m_fd);
}

void InputFile::checkUnchanged() const
{
    if (m_opened.size >= 0 && platform::fileStamp(m_fd) != m_opened)
        throw FileError(m_path, kFileChanged);
}

} // namespace transformer
