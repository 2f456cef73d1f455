#pragma once

#include <cstddef>
#include <optional>

// The few file calls the console program needs, on file descriptors, with the platform
// differences kept here. Failures return -1 (or false) and leave the reason in errno.
namespace transformer::platform {

int openForReading(const char* path);
// Opens path for writing, creating it when missing but never emptying it.
int openForWriting(const char* path);
bool isFolder(int fd);
bool isRegularFile(int fd);
// True when both descriptors stand for the same file (device and inode, or volume and index).
bool isSameFile(int first, int second);
// True when path names the file open as fd; false also when path cannot be looked up.
bool namesFile(const char* path, int fd);

// What every spelling of one file shares: its device and inode (on Windows its volume and file
// index).
struct FileIdentity
{
    unsigned long long volume = 0;
    unsigned long long index = 0;
};

// The identity of the file that path names; none when path cannot be looked up.
std::optional<FileIdentity> fileIdentity(const char* path);
// Empties a regular file; other kinds of file (a terminal, /dev/null) are left alone, and so is an
// empty file, the result of most batch runs: on ext4 a truncation costs a journal transaction, and
// the write that follows it is flushed to disk when the file is closed.
bool truncateRegularFile(int fd);
long long readSome(int fd, char* buffer, std::size_t size);
// Reads at most size bytes from offset without moving the file position, so that several threads
// can read one descriptor; 0 at the file's end.
long long readAt(int fd, char* buffer, std::size_t size, unsigned long long offset);
// The size of a regular file; -1 for any other kind of file.
long long regularFileSize(int fd);

// What shows that a file was written to: its size and the times of its last write and of its last
// change of any kind, in the system's own units.
struct FileStamp
{
    long long size = -1;
    long long written = 0;
    long long changed = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file open as fd; a size of -1 when it cannot be told.
FileStamp fileStamp(int fd);
long long writeSome(int fd, const char* data, std::size_t size);
// Writes all size bytes, however many calls that takes; false on the first failure.
bool writeAll(int fd, const char* data, std::size_t size);
// Standard input and output carry bytes as they are (Windows would translate line ends).
void useBinaryMode(int fd);
bool closeFile(int fd);

} // namespace transformer::platform
