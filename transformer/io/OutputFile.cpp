#include "transformer/io/OutputFile.h"

#include "transformer/io/FileError.h"
#include "transformer/io/PlatformFile.h"

#include <cerrno>
#include <cstring>

namespace transformer {

namespace {

constexpr const char* kIsTheInputFile = "is the input file";

} // namespace

OutputFile::OutputFile(const char* path, const InputFile& input)
    : m_path(path)
    , m_fd(platform::openForWriting(path))
{
    if (m_fd < 0) {
        // Where the input is held open against writers (Windows), opening it again fails.
        const int error = errno;
        throw FileError(m_path,
                        platform::namesFile(path, input.descriptor()) ? kIsTheInputFile
                                                                      : std::strerror(error));
    }
    // Opened without emptying it first: only now can we tell whether it is the input itself.
    const bool sameAsInput = platform::isSameFile(m_fd, input.descriptor());
    if (sameAsInput || !platform::truncateRegularFile(m_fd)) {
        const int error = errno;
        platform::closeFile(m_fd);
        m_fd = -1;
        throw FileError(m_path, sameAsInput ? kIsTheInputFile : std::strerror(error));
    }
}

OutputFile::~OutputFile()
{
    if (m_fd >= 0)
        platform::closeFile(m_fd);
}

void OutputFile::write(const char* data, std::size_t size)
{
    if (!platform::writeAll(m_fd, data, size))
        throw FileError(m_path, std::strerror(errno));
}

void OutputFile::close()
{
    const int fd = m_fd;
    m_fd = -1;
    if (!platform::closeFile(fd))
        throw FileError(m_path, std::strerror(errno));
}

} // namespace transformer
