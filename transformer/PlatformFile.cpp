/*
 * Wraps the descriptor-level file calls of the Windows C runtime and of POSIX behind one set of
 * functions taking int descriptors, with one version of each per platform and writeAll built on
 * writeSome for both. Each read or write moves at most kLargestTransfer bytes per call, so callers
 * must loop on short counts, as writeAll does. On POSIX a read or write that a signal interrupts
 * before moving any byte is started again rather than reported. Opening for writing never empties
 * a file; truncateRegularFile does that as a separate step.
 */
#include "transformer/PlatformFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace transformer::platform {

namespace {

// Windows reads and writes take an int count.
constexpr std::size_t kLargestTransfer = 1 << 30;

} // namespace

#ifdef _WIN32

// Binary mode keeps the C runtime from translating CR LF while reading or writing.
int openForReading(const char* path)
{
    return ::_open(path, _O_RDONLY | _O_BINARY);
}

// An existing file keeps its content at open; emptying it is left to truncateRegularFile.
int openForWriting(const char* path)
{
    return ::_open(path, _O_WRONLY | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
}

bool isFolder(int fd)
{
    struct _stat64 status;
    return ::_fstat64(fd, &status) == 0 && (status.st_mode & _S_IFDIR) != 0;
}

bool isRegularFile(int fd)
{
    struct _stat64 status;
    return ::_fstat64(fd, &status) == 0 && (status.st_mode & _S_IFREG) != 0;
}

// A file is identified by its volume serial number together with both halves of its file index; if
// either descriptor's information cannot be fetched, the two count as different files.
bool isSameFile(int first, int second)
{
    BY_HANDLE_FILE_INFORMATION a;
    BY_HANDLE_FILE_INFORMATION b;
    if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(first)), &a) ||
        !GetFileInformationByHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(second)), &b))
        return false;
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// Pipes, consoles and devices have no length to cut, so for them success is returned without
// truncating; false comes only from a failing stat or a failing resize.
bool truncateRegularFile(int fd)
{
    struct _stat64 status;
    if (::_fstat64(fd, &status) != 0)
        return false;
    return (status.st_mode & _S_IFREG) == 0 || ::_chsize_s(fd, 0) == 0;
}

// The count is capped so it fits the unsigned parameter; a 3 GB request reads at most 1 GB per
// call.
long long readSome(int fd, char* buffer, std::size_t size)
{
    return ::_read(
        fd, buffer, static_cast<unsigned>(size < kLargestTransfer ? size : kLargestTransfer));
}

long long writeSome(int fd, const char* data, std::size_t size)
{
    return ::_write(
        fd, data, static_cast<unsigned>(size < kLargestTransfer ? size : kLargestTransfer));
}

bool closeFile(int fd)
{
    return ::_close(fd) == 0;
}

void useBinaryMode(int fd)
{
    ::_setmode(fd, _O_BINARY);
}

#else

int openForReading(const char* path)
{
    return ::open(path, O_RDONLY | O_CLOEXEC);
}

// The mode 0666 is further narrowed by the process umask, and O_CLOEXEC keeps the descriptor from
// being inherited across exec.
int openForWriting(const char* path)
{
    return ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
}

bool isFolder(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

bool isRegularFile(int fd)
{
    struct stat status;
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// Device and inode numbers together identify a file, so two paths naming the same file compare
// equal.
bool isSameFile(int first, int second)
{
    struct stat a;
    struct stat b;
    return ::fstat(first, &a) == 0 && ::fstat(second, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

bool truncateRegularFile(int fd)
{
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return false;
    return !S_ISREG(status.st_mode) || ::ftruncate(fd, 0) == 0;
}

long long readSome(int fd, char* buffer, std::size_t size)
{
    for (;;) {
        // Only EINTR is retried; any other negative result and any count, including 0 at end of
        // file, is returned as it is.
        const ssize_t count = ::read(fd, buffer, size < kLargestTransfer ? size : kLargestTransfer);
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

long long writeSome(int fd, const char* data, std::size_t size)
{
    for (;;) {
        const ssize_t count = ::write(fd, data, size < kLargestTransfer ? size : kLargestTransfer);
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

bool closeFile(int fd)
{
    // An EINTR from close counts as closed rather than being retried.
    return ::close(fd) == 0 || errno == EINTR;
}

// POSIX has no text mode, so there is nothing to switch.
void useBinaryMode(int)
{}

#endif

bool writeAll(int fd, const char* data, std::size_t size)
{
    // Each partial write advances data and shrinks size by its count; a negative count stops with
    // false, leaving any bytes already written in place.
    while (size > 0) {
        const long long count = writeSome(fd, data, size);
        if (count < 0)
            return false;
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace transformer::platform
