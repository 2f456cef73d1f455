/*
 * Wraps descriptor 0 and any output descriptor as raw byte streams over the platform layer,
 * switching each to binary mode when built. A failed read throws FileError named "-", and a failed
 * write throws OutputError carrying errno.
 */
#include "fold/StandardStreams.h"

#include "transformer/io/FileError.h"
#include "transformer/io/PlatformFile.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace fold {

namespace platform = transformer::platform;

namespace {

constexpr int kInput = 0;

} // namespace

// Decided once, when built: a pipe or terminal, anything but a regular file, counts as input that
// arrives over time.
StandardInput::StandardInput()
    : m_arrivesOverTime(!platform::isRegularFile(kInput))
{
    platform::useBinaryMode(kInput);
}

std::size_t StandardInput::read(char* buffer, std::size_t size)
{
    // A negative count is a failure; zero is passed on as the end of input.
    const long long count = platform::readSome(kInput, buffer, size);
    if (count < 0)
        throw transformer::FileError("-", std::strerror(errno));
    return static_cast<std::size_t>(count);
}

OutputError::OutputError(int error)
    : std::runtime_error(std::string("write error: ") + std::strerror(error))
    , m_error(error)
{}

DescriptorOutput::DescriptorOutput(int fd)
    : m_fd(fd)
{
    platform::useBinaryMode(m_fd);
}

void DescriptorOutput::write(const char* data, std::size_t size)
{
    if (!platform::writeAll(m_fd, data, size))
        throw OutputError(errno);
}

bool DescriptorOutput::isFedBy(int fd) const
{
    // A pipe or terminal output is never reported, whatever fd is.
    return platform::isRegularFile(m_fd) && platform::isSameFile(fd, m_fd);
}

} // namespace fold
