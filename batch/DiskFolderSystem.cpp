#include "batch/DiskFolderSystem.h"

#include "batch/PathNames.h"
#include "common/AppError.h"
#include "common/PathHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#ifdef Q_OS_WIN
#include <QDirIterator>

#include <windows.h>
#else
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace batch {

namespace {

common::AppError systemError(int number, int errorCode)
{
    return common::AppError(number,
                            QString::fromStdString(std::generic_category().message(errorCode)));
}

// "C:\a\" and "/a/" name the same folder as "C:\a" and "/a"; a root keeps its separator.
QString withoutTrailingSeparators(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 &&
           (trimmed.endsWith(u'/') || trimmed.endsWith(common::nativeSeparator())))
        trimmed.chop(1);
    return trimmed;
}

#ifndef Q_OS_WIN
// The POSIX stand-in of the hidden bit: a name that begins with ".". Asked once per file of a
// scan, so it looks at the name in place.
bool hasHiddenName(const QString& trimmedPath)
{
    const qsizetype nameStart = trimmedPath.lastIndexOf(common::nativeSeparator()) + 1;
    return QStringView(trimmedPath).sliced(nameStart).startsWith(u'.');
}
#endif

enum class EntryKind
{
    Folder,
    File,
};

#ifdef Q_OS_WIN
// Windows names are UTF-16, which text holds whole: none is unreadable.
QStringList unsortedNamesIn(const QString& folder,
                            EntryKind kind,
                            const QRegularExpression* filter,
                            QStringList* = nullptr)
{
    QStringList names;
    QDirIterator entries(
        folder,
        QDir::Hidden | QDir::System |
            (kind == EntryKind::Folder ? QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files));
    while (entries.hasNext()) {
        entries.next();
        if (!filter || filter->match(entries.fileName()).hasMatch())
            names.append(entries.fileName());
    }
    return names;
}
#else
// Folders and regular files, links followed; special files such as FIFOs (which would block
// whoever opens them) and broken links are neither.
bool isOfKind(DIR* directory, const dirent& entry, EntryKind kind)
{
    unsigned char type = entry.d_type;
    if (type == DT_LNK || type == DT_UNKNOWN) {
        struct stat status
        {
        };

        if (::fstatat(::dirfd(directory), entry.d_name, &status, 0) != 0)
            return false;
        type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    return type == (kind == EntryKind::Folder ? DT_DIR : DT_REG);
}

// Most names are ASCII, which every file-name encoding reads as Latin-1 does, and far faster.
QString decodedName(const char* name)
{
    const std::string_view bytes(name);
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char byte) {
        return static_cast<unsigned char>(byte) < 0x80;
    });
    return ascii ? QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()))
                 : QFile::decodeName(name);
}

// Reads and closes `directory`; nullptr lists nothing. The listing tells most entries' kind by
// itself, so only links are examined one by one. Names that the file-name encoding cannot read
// go to `unreadable` (shown with `folder`) when it is given, else they are listed as read.
QStringList unsortedNamesIn(DIR* directory,
                            EntryKind kind,
                            const QRegularExpression* filter,
                            const QByteArray& folder = {},
                            QStringList* unreadable = nullptr)
{
    QStringList names;
    if (directory == nullptr)
        return names;
    const auto closeDirectory = qScopeGuard([directory] { ::closedir(directory); });
    while (const dirent* entry = ::readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0 ||
            !isOfKind(directory, *entry, kind))
            continue;
        const QString name = decodedName(entry->d_name);
        if (unreadable && !pathFromNative(entry->d_name)) {
            unreadable->append(shownNativeName(folder + entry->d_name));
            continue;
        }
        if (!filter || filter->match(name).hasMatch())
            names.append(name);
    }
    return names;
}

QStringList unsortedNamesIn(const QString& folder,
                            EntryKind kind,
                            const QRegularExpression* filter,
                            QStringList* unreadable = nullptr)
{
    const QByteArray nativeFolder = QFile::encodeName(folder);
    return unsortedNamesIn(
        ::opendir(nativeFolder.constData()), kind, filter, nativeFolder, unreadable);
}

// The subfolders of a folder that may be read and searched, or nullopt when it cannot be opened
// or may not be searched, which the caller tells apart.
std::optional<QStringList> unsortedSubFolderNamesIfListable(const QString& folder)
{
    const QByteArray nativePath = QFile::encodeName(folder);
    DIR* directory = ::opendir(nativePath.constData());
    if (directory == nullptr)
        return std::nullopt;
    if (::access(nativePath.constData(), X_OK) != 0) {
        ::closedir(directory);
        return std::nullopt;
    }
    return unsortedNamesIn(directory, EntryKind::Folder, nullptr);
}
#endif

// The order of QString::compare ignoring case: position by position, shorter first when one
// name begins the other. ASCII characters, which fold to lower case alone, are compared in place;
// the first other character hands the pair to QString::compare.
bool lessIgnoringCase(const QString& first, const QString& second)
{
    const auto folded = [](char16_t code) {
        return code >= u'A' && code <= u'Z' ? static_cast<char16_t>(code + (u'a' - u'A')) : code;
    };
    const qsizetype common = std::min(first.size(), second.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t a = first[i].unicode();
        const char16_t b = second[i].unicode();
        if (a >= 0x80 || b >= 0x80)
            return first.compare(second, Qt::CaseInsensitive) < 0;
        if (folded(a) != folded(b))
            return folded(a) < folded(b);
    }
    return first.size() < second.size();
}

QStringList sortedByName(QStringList names)
{
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

// Hidden names included, in name order.
QStringList namesIn(const QString& folder,
                    EntryKind kind,
                    const QRegularExpression* filter = nullptr,
                    QStringList* unreadable = nullptr)
{
    return sortedByName(unsortedNamesIn(folder, kind, filter, unreadable));
}

} // namespace

qint32 DiskFolderSystem::attributes(const QString& path) const
{
    const QString trimmed = withoutTrailingSeparators(path);
#ifdef Q_OS_WIN
    const DWORD bits = ::GetFileAttributesW(
        reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(trimmed).utf16()));
    if (bits == INVALID_FILE_ATTRIBUTES)
        throw systemError(common::AppError::FileNotFound, ENOENT);
    return static_cast<qint32>(bits);
#else
    const QByteArray nativePath = QFile::encodeName(trimmed);

    struct stat status
    {
    };

    if (::lstat(nativePath.constData(), &status) != 0)
        throw systemError(common::AppError::FileNotFound, errno);
    qint32 bits = 0;
    if (S_ISLNK(status.st_mode)) {
        bits |= ReparsePoint;

        // The target's kind and permissions; a broken link keeps the link's own.
        struct stat target
        {
        };

        if (::stat(nativePath.constData(), &target) == 0)
            status = target;
    }
    if (S_ISDIR(status.st_mode))
        bits |= Directory;
    else if (S_ISREG(status.st_mode))
        bits |= Archive;
    if (hasHiddenName(trimmed))
        bits |= Hidden;
    if ((status.st_mode & S_IWUSR) == 0)
        bits |= ReadOnly;
    return bits;
#endif
}

bool DiskFolderSystem::hasAttributes(const QString& path, qint32 value) const
{
#ifndef Q_OS_WIN
    // Hidden comes from the name alone, so a name that disagrees with `value` needs no stat.
    if (hasHiddenName(withoutTrailingSeparators(path)) != ((value & Hidden) != 0))
        return false;
#endif
    return attributes(path) == value;
}

bool DiskFolderSystem::isRootFolder(const QString& folder) const
{
    return QFileInfo(folder).isRoot();
}

QStringList DiskFolderSystem::subFolderNames(const QString& folder) const
{
#ifndef Q_OS_WIN
    // Opening the folder shows that it exists and may be read in one call, as a scan lists
    // thousands; only a failure needs the checks below to tell why.
    if (std::optional<QStringList> names = unsortedSubFolderNamesIfListable(folder))
        return sortedByName(std::move(*names));
#endif
    const QFileInfo info(folder);
    if (!info.isDir())
        throw systemError(common::AppError::PathNotFound, ENOENT);
    // A folder we may not read would list as empty; say why instead, as the walk must drop it.
    if (!info.isReadable() || !info.isExecutable())
        throw systemError(common::AppError::PermissionDenied, EACCES);
    return namesIn(folder, EntryKind::Folder);
}

QStringList DiskFolderSystem::fileNames(const QString& folder, const QString& pattern) const
{
    if (pattern != m_pattern) {
        // Windows reads "*.*" as every name, with or without a dot.
        const QString wildcard = pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
        m_nameFilter = QRegularExpression::fromWildcard(wildcard, Qt::CaseInsensitive);
        m_matchesEveryName = wildcard == u'*';
        m_pattern = pattern;
    }
    return namesIn(
        folder, EntryKind::File, m_matchesEveryName ? nullptr : &m_nameFilter, &m_unreadableNames);
}

QString DiskFolderSystem::folderIdentity(const QString& folder) const
{
#ifdef Q_OS_WIN
    return QFileInfo(folder).canonicalFilePath();
#else
    struct stat status
    {
    };

    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return {};
    return QStringLiteral("%1:%2").arg(status.st_dev).arg(status.st_ino);
#endif
}

QStringList DiskFolderSystem::takeUnreadableNames() const
{
    return std::exchange(m_unreadableNames, {});
}

} // namespace batch
