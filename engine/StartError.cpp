/*
 * Gives the error number for a program that would not start, judged from its file, and decodes a
 * program's standard error into text.
 */
#include "engine/StartError.h"

#include "common/AppError.h"
#include "transformer/TextDecoding.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace engine {

int StartErrorNumber(const QString& program)
{
    using common::AppError;
    // A name with a folder part, such as "./tool" (backslashes count after fromNativeSeparators),
    // is used as given. A bare name like "tool" is searched for on the PATH.
    const bool hasFolder = QDir::fromNativeSeparators(program).contains(QLatin1Char('/'));
    const QString path = hasFolder ? program : QStandardPaths::findExecutable(program);
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists()) {
        return AppError::FileNotFound;
    }
    if (file.isDir() || !file.isExecutable()) {
        return AppError::PermissionDenied;
    }
    // The file exists and may run, so the start failed for some other reason.
    return AppError::InvalidArgument;
}

QString StandardErrorText(const QByteArray& bytes)
{
    QString text = QString::fromStdString(
        transformer::decodeToUtf8(std::string_view(bytes.constData(), bytes.size())));
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) {
        text.chop(1);
    }
    return text;
}

} // namespace engine
