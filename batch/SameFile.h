#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <cstddef>
#include <optional>

namespace batch {

// Which file a path names, existing or about to be written, in a few bytes and without a copy of
// the path, so a plan of 100,000 entries stays small. An existing file is its identity (device and
// inode; volume and file index on Windows), which every spelling of it shares: links, "..", doubled
// separators. A file not there yet is the identity of its nearest existing folder and a hash of
// the names below it, seeded anew in each process. Two paths that name one file have equal keys;
// keys of two files are equal only if that hash collides, which at worst makes a run treat them as
// one file: a clash asked about, entries run one after the other, or two inputs that do not exist
// failing as one.
struct FileKey
{
    quint64 volume = 0;
    quint64 index = 0;
    quint64 below = 0; // 0 for an existing file

    friend auto operator<=>(const FileKey&, const FileKey&) = default;
};

std::size_t qHash(const FileKey& key, std::size_t seed = 0) noexcept;

// The key of the existing file that `path` names; none when no file exists there.
std::optional<FileKey> existingFileKey(const QString& path);

// The key of the file at `path`, existing or not.
FileKey fileKey(const QString& path);

// fileKey for a path where no file exists: its folder's key and its name.
FileKey keyThroughFolder(const QString& path);

} // namespace batch
