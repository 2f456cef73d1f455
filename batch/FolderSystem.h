#pragma once

#include <QString>
#include <QStringList>

namespace batch {

// What the folder scan reads from the disk. The scan's rules work on these answers only, so tests
// can swap in attribute values or failures that a POSIX disk cannot produce.
class FolderSystem
{
public:
    // Attribute bits in their Windows values (directory 0x10, hidden 0x2, system 0x4, ...).
    static constexpr qint32 ReadOnly = 0x1;
    static constexpr qint32 Hidden = 0x2;
    static constexpr qint32 System = 0x4;
    static constexpr qint32 Directory = 0x10;
    static constexpr qint32 Archive = 0x20;
    static constexpr qint32 ReparsePoint = 0x400;

    virtual ~FolderSystem() = default;

    // The attribute bits of a file or folder; throws common::AppError when the path cannot be read.
    virtual qint32 attributes(const QString& path) const = 0;

    // True when attributes(path) is exactly `value`; throws as attributes() does. A disk whose
    // attributes follow partly from the name may answer false from the name alone, without
    // reading the disk, so a scan tests thousands of files without examining each one.
    virtual bool hasAttributes(const QString& path, qint32 value) const
    {
        return attributes(path) == value;
    }

    // True for the root folder of a drive or file system.
    virtual bool isRootFolder(const QString& folder) const = 0;

    // The bare names of a folder's immediate subfolders, hidden ones included, in name order;
    // throws common::AppError 70 when the folder may not be listed and 76 when it is missing.
    virtual QStringList subFolderNames(const QString& folder) const = 0;

    // The bare names of the regular files in a folder (links to them included; never folders or
    // special files such as FIFOs) whose names match a wildcard pattern such as "*.txt", hidden
    // ones included, in name order; "*.*" matches every name.
    virtual QStringList fileNames(const QString& folder, const QString& pattern) const = 0;

    // The names (shown as shownNativeName does, with their folder) that fileNames() left out since
    // the last call because the file-name encoding cannot read them; forgets them.
    virtual QStringList takeUnreadableNames() const { return {}; }

    // A key naming the real folder behind a path, equal for every path (link or not) that reaches
    // that folder; empty when the folder cannot be examined.
    virtual QString folderIdentity(const QString& folder) const = 0;
};

} // namespace batch
