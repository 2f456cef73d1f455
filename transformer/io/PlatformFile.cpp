/*
 * Implements the descriptor-level file calls twice, chosen at compile time: once over the C
 * runtime and Win32 for Windows, once over POSIX elsewhere, with writeAll and kLargestTransfer
 * shared by both. Failures come back as -1, false, none or a stamp size of -1; on Windows,
 * openDenyingWriters and readAt set errno themselves. Identity checks compare device and inode, or
 * volume serial and file index, so that two paths, or a path and an open descriptor, can be found
 * to be one file.
 */
#include "transformer/io/PlatformFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include "transformer/io/WideText.h"

#include <io.h>
#include <share.h>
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

namespace {

// _get_osfhandle gives the Win32 handle that stands behind a C runtime descriptor.
HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// When either lookup fails, the two files count as different.
bool isSameFile(HANDLE first, HANDLE second)
{
    BY_HANDLE_FILE_INFORMATION a;
    BY_HANDLE_FILE_INFORMATION b;
    return GetFileInformationByHandle(first, &a) && GetFileInformationByHandle(second, &b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// A handle that only looks at path, file or folder. Asking for no access passes the share mode of
// a file that is held open against writers.
HANDLE openForLookup(const char* path)
{
    return CreateFileW(wide::fromUtf8(path).c_str(),
                       0,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr,
                       OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS,
                       nullptr);
}

// Opens path allowing others to read the file but not to write it while it is open.
int openDenyingWriters(const char* path, int flags)
{
    const std::wstring name = wide::fromUtf8(path);
    int fd = -1;
    // _O_NOINHERIT keeps the descriptor out of child processes, as O_CLOEXEC does elsewhere;
    // _SH_DENYWR makes any other open for writing fail while this one is open, which is why
    // OutputFile asks namesFile when its own open fails.
    const errno_t error = ::_wsopen_s(
        &fd, name.c_str(), flags | _O_BINARY | _O_NOINHERIT, _SH_DENYWR, _S_IREAD | _S_IWRITE);
    if (error == 0)
        return fd;
    // Windows opens no folder as a file and calls the attempt a denied access.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    const bool folder =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Only EACCES on a path that is a folder becomes EISDIR, matching the POSIX reason; any other
    // error passes through unchanged.
    errno = error == EACCES && folder ? EISDIR : error;
    return -1;
}

} // namespace

int openForReading(const char* path)
{
    return openDenyingWriters(path, _O_RDONLY);
}

int openForWriting(const char* path)
{
    // No _O_TRUNC: truncateRegularFile empties the file later, once it is known not to be the
    // input.
    return openDenyingWriters(path, _O_WRONLY | _O_CREAT);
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

bool isSameFile(int first, int second)
{
    return isSameFile(handleOf(first), handleOf(second));
}

bool namesFile(const char* path, int fd)
{
    // This open asks for no access, so it succeeds even on a file the input holds open against
    // writers.
    const HANDLE file = openForLookup(path);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool same = isSameFile(file, handleOf(fd));
    CloseHandle(file);
    return same;
}

// The identity can only be read through an open handle; a missing path or a failed query gives
// none.
std::optional<FileIdentity> fileIdentity(const char* path)
{
    const HANDLE file = openForLookup(path);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    if (!known)
        return std::nullopt;
    // The two 32-bit halves form one 64-bit index, high half first: high 0x1 and low 0x2 give
    // 0x100000002.
    const unsigned long long index =
        (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) |
        information.nFileIndexLow;
    return FileIdentity{information.dwVolumeSerialNumber, index};
}

bool truncateRegularFile(int fd)
{
    struct _stat64 status;
    if (::_fstat64(fd, &status) != 0)
        return false;
    // Non-regular files and files that are already empty never reach _chsize_s.
    return (status.st_mode & _S_IFREG) == 0 || status.st_size == 0 || ::_chsize_s(fd, 0) == 0;
}

long long readSome(int fd, char* buffer, std::size_t size)
{
    // A larger count is cut to kLargestTransfer, so the caller gets a short read and asks again.
    return ::_read(
        fd, buffer, static_cast<unsigned>(size < kLargestTransfer ? size : kLargestTransfer));
}

long long readAt(int fd, char* buffer, std::size_t size, unsigned long long offset)
{
    // This also moves the handle's file pointer; InputFile keeps its own position, so nothing
    // reads from that pointer afterwards.
    OVERLAPPED position{};
    // OVERLAPPED carries the 64-bit offset as two 32-bit halves.
    position.Offset = static_cast<DWORD>(offset);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD count = 0;
    if (ReadFile(handleOf(fd),
                 buffer,
                 static_cast<DWORD>(size < kLargestTransfer ? size : kLargestTransfer),
                 &count,
                 &position))
        return count;
    // On a synchronous handle, reading at or past the end fails with ERROR_HANDLE_EOF; that is the
    // end of the file, not an error.
    if (GetLastError() == ERROR_HANDLE_EOF)
        return 0;
    // Other Windows errors have no errno of their own here, so all of them are reported as EIO.
    errno = EIO;
    return -1;
}

long long regularFileSize(int fd)
{
    struct _stat64 status;
    if (::_fstat64(fd, &status) != 0 || (status.st_mode & _S_IFREG) == 0)
        return -1;
    return status.st_size;
}

FileStamp fileStamp(int fd)
{
    FILE_BASIC_INFO times;
    LARGE_INTEGER size;
    // When either query fails, the default stamp is returned, whose size is -1.
    if (!GetFileInformationByHandleEx(handleOf(fd), FileBasicInfo, &times, sizeof times) ||
        !GetFileSizeEx(handleOf(fd), &size))
        return {};
    // Times are in Windows units of 100 nanoseconds; they are only compared with stamps taken the
    // same way.
    return {size.QuadPart, times.LastWriteTime.QuadPart, times.ChangeTime.QuadPart};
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

namespace {

// Device and inode together identify a file across every path and hard link to it.
bool isSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

int openForReading(const char* path)
{
    return ::open(path, O_RDONLY | O_CLOEXEC);
}

int openForWriting(const char* path)
{
    // Mode 0666 is narrowed by the process umask; there is no O_TRUNC, for the same reason as on
    // Windows.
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

bool isSameFile(int first, int second)
{
    struct stat a;
    struct stat b;
    return ::fstat(first, &a) == 0 && ::fstat(second, &b) == 0 && isSameFile(a, b);
}

bool namesFile(const char* path, int fd)
{
    struct stat a;
    struct stat b;
    // stat follows symbolic links, so a link to the input names the input too.
    return ::stat(path, &a) == 0 && ::fstat(fd, &b) == 0 && isSameFile(a, b);
}

std::optional<FileIdentity> fileIdentity(const char* path)
{
    struct stat status;
    if (::stat(path, &status) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<unsigned long long>(status.st_dev),
                        static_cast<unsigned long long>(status.st_ino)};
}

bool truncateRegularFile(int fd)
{
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return false;
    return !S_ISREG(status.st_mode) || status.st_size == 0 || ::ftruncate(fd, 0) == 0;
}

long long readSome(int fd, char* buffer, std::size_t size)
{
    for (;;) {
        // Each call is capped at kLargestTransfer; a call cut short by a signal (EINTR) is made
        // again, and any other failure returns -1 with errno set.
        const ssize_t count = ::read(fd, buffer, size < kLargestTransfer ? size : kLargestTransfer);
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

long long readAt(int fd, char* buffer, std::size_t size, unsigned long long offset)
{
    for (;;) {
        // pread leaves the descriptor's file offset alone, so threads reading at different offsets
        // do not disturb one another.
        const ssize_t count = ::pread(fd,
                                      buffer,
                                      size < kLargestTransfer ? size : kLargestTransfer,
                                      static_cast<off_t>(offset));
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

long long regularFileSize(int fd)
{
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return status.st_size;
}

FileStamp fileStamp(int fd)
{
    // Seconds and nanoseconds become a single count: 5 s and 250 ns give 5000000250.
    constexpr long long kNanoseconds = 1'000'000'000;
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return {};
    return {status.st_size,
            status.st_mtim.tv_sec * kNanoseconds + status.st_mtim.tv_nsec,
            status.st_ctim.tv_sec * kNanoseconds + status.st_ctim.tv_nsec};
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
    // A close interrupted by a signal is not repeated and counts as success.
    return ::close(fd) == 0 || errno == EINTR;
}

// POSIX systems translate no line ends, so there is nothing to set.
void useBinaryMode(int)
{}

#endif

// writeSome may write fewer bytes than it was asked for, so the loop moves on by what was written.
// Three GiB go out as three calls of one GiB each when every call completes in full; a size of 0
// makes no call and returns true.
bool writeAll(int fd, const char* data, std::size_t size)
{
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
