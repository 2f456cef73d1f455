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
constexpr int kOutput = 1;

} // namespace

StandardInput::StandardInput()
{
    platform::useBinaryMode(kInput);
}

std::size_t StandardInput::read(char* buffer, std::size_t size)
{
    const long long count = platform::readSome(kInput, buffer, size);
    if (count < 0)
        throw transformer::FileError("-", std::strerror(errno));
    return static_cast<std::size_t>(count);
}

OutputError::OutputError(int error)
    : std::runtime_error(std::string("write error: ") + std::strerror(error))
    , m_error(error)
{}

StandardOutput::StandardOutput()
{
    platform::useBinaryMode(kOutput);
}

void StandardOutput::write(const char* data, std::size_t size)
{
    if (!platform::writeAll(kOutput, data, size))
        throw OutputError(errno);
}

bool StandardOutput::isFedBy(int fd) const
{
    return platform::isRegularFile(kOutput) && platform::isSameFile(fd, kOutput);
}

} // namespace fold
