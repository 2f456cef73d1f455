/*
 * Path string helpers, the desktop folder lookup and the stored application title.
 * GetSpecialFolderPath hands the desktop path over with a trailing NUL; GetDesktopFolder cuts the
 * path at that NUL and adds a separator. The title lives in a function-local static that
 * SetApplicationTitle fills and applicationTitle reads.
 */
#include "common/PathHelpers.h"

#include "common/AppError.h"

#include <QStandardPaths>

namespace common {

namespace {

QString& storedTitle()
{
    static QString title;
    return title;
}

// One pass from the left: every pair of separators becomes one, without overlap.
QString collapsePairs(QStringView text, QChar separator)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        result.append(text[i]);
        // After a separator the next one is skipped, so three separators in a row give two: the
        // second is dropped and the third is kept.
        if (text[i] == separator && i + 1 < text.size() && text[i + 1] == separator)
            ++i;
    }
    return result;
}

} // namespace

QString FileNameOf(const QString& path, QChar separator)
{
    // lastIndexOf gives -1 when there is no separator, so mid(0) returns the whole path. A
    // trailing separator gives "".
    return path.mid(path.lastIndexOf(separator) + 1);
}

QString FolderOf(const QString& path, QChar separator)
{
    return path.left(path.lastIndexOf(separator) + 1);
}

QString CollapseBackslashes(const QString& path, QChar separator)
{
    qsizetype leading = 0;
    while (leading < path.size() && path[leading] == separator)
        ++leading;
    // With 0 or 1 leading separators the path is collapsed as it stands. With 2 or more, exactly
    // two are kept and the rest is collapsed after the whole leading run, so four leading
    // separators become two.
    if (leading < 2)
        return collapsePairs(path, separator);
    return QString(2, separator) + collapsePairs(QStringView(path).mid(leading), separator);
}

QString GetSpecialFolderPath(int id)
{
    if (id != SpecialFolderDesktop)
        return {};
    const QString path =
        QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    // An empty location gives "", which has no NUL, so GetDesktopFolder raises.
    return path.isEmpty() ? QString() : path + QChar(u'\0');
}

QString GetDesktopFolder()
{
    const QString buffer = GetSpecialFolderPath(SpecialFolderDesktop);
    // The index is -1 when the buffer is empty.
    const qsizetype end = buffer.lastIndexOf(QChar(u'\0'));
    if (end < 0)
        throw AppError(AppError::InvalidArgument,
                       QStringLiteral("Invalid procedure call or argument"));
    return buffer.left(end) + nativeSeparator();
}

QString productName()
{
    return QStringLiteral("Quillstrip Software");
}

QString shortenedTitle(const QString& productName)
{
    QString title = productName;
    // The do-while cuts at least once when the name has a blank. A two-word name under 40
    // characters loses only its last word, and a name with no blank stays whole.
    do {
        const qsizetype lastBlank = title.lastIndexOf(u' ');
        if (lastBlank < 0)
            break;
        title.truncate(lastBlank);
    } while (title.size() > 40);
    return title;
}

void SetApplicationTitle()
{
    storedTitle() = shortenedTitle(productName());
}

QString applicationTitle()
{
    return storedTitle();
}

} // namespace common
