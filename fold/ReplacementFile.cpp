#include "fold/ReplacementFile.h"

#include "transformer/io/FileError.h"

#include <utility>

#ifndef _WIN32
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fold {

#ifdef _WIN32

ReplacementFile::ReplacementFile(std::string path)
    : m_path(std::move(path))
{
    throw transformer::FileError(m_path, "cannot be replaced in place on this system");
}

ReplacementFile::~ReplacementFile() = default;

void ReplacementFile::commit(const std::string&)
{}

#else

namespace {

std::string systemError()
{
    return std::strerror(errno);
}

} // namespace

ReplacementFile::ReplacementFile(std::string path)
    : m_path(std::move(path))
{
    struct stat original;
    if (::lstat(m_path.c_str(), &original) != 0)
        throw transformer::FileError(m_path, systemError());
    // Renaming over a link would put a file in its place, away from what it points to.
    if (!S_ISREG(original.st_mode))
        throw transformer::FileError(m_path, "not a regular file");
    const std::size_t nameStart = m_path.rfind('/') + 1; // 0 without a folder
    std::string newPath = m_path.substr(0, nameStart) + "." + m_path.substr(nameStart) + ".XXXXXX";
    m_fd = ::mkostemp(newPath.data(), O_CLOEXEC);
    if (m_fd < 0)
        throw transformer::FileError(m_path, systemError());
    m_newPath = std::move(newPath);
    // The group first: changing it clears the set-group-ID bit that the mode may then set. A
    // group that the user is not in stays the user's own.
    [[maybe_unused]] const int groupKept = ::fchown(m_fd, -1, original.st_gid);
    if (::fchmod(m_fd, original.st_mode & 07777) != 0)
        throw transformer::FileError(m_path, systemError());
}

ReplacementFile::~ReplacementFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_newPath.empty())
        ::unlink(m_newPath.c_str());
}

void ReplacementFile::commit(const std::string& backupSuffix)
{
    if (::close(std::exchange(m_fd, -1)) != 0)
        throw transformer::FileError(m_path, systemError());
    const std::string backup = m_path + backupSuffix;
    if (!backupSuffix.empty() && std::rename(m_path.c_str(), backup.c_str()) != 0)
        throw transformer::FileError(backup, systemError());
    if (std::rename(m_newPath.c_str(), m_path.c_str()) != 0) {
        const std::string error = systemError();
        if (!backupSuffix.empty())
            std::rename(backup.c_str(), m_path.c_str());
        throw transformer::FileError(m_path, error);
    }
    m_newPath.clear();
}

#endif

} // namespace fold
