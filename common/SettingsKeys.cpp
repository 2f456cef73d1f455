/*
 * Computes the default output folder, reads and writes settings through a SettingsStore with each
 * key's default, and converts between stored text and booleans.
 */
#include "common/SettingsKeys.h"

#include "common/AppError.h"
#include "common/FileHelpers.h"
#include "common/PathHelpers.h"

#include <QDir>
#include <QStandardPaths>

namespace common {

namespace {

// Appends the native separator only when it is missing, so the folder never ends in two.
QString withSeparator(const QString& folder)
{
    return folder.endsWith(nativeSeparator()) ? folder : folder + nativeSeparator();
}

} // namespace

QString settings::outputFolderDefault()
{
    // Many Linux installs have no desktop folder; a first run must not propose a missing one.
    const QString desktop = GetDesktopFolder();
    if (IsFolder(desktop))
        return desktop;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (IsFolder(documents))
        return withSeparator(documents);
    return withSeparator(QDir::homePath());
}

QString readSetting(const SettingsStore& store, const SettingKey& key)
{
    // The default is computed on each call, so outputFolderDefault sees the folders as they are at
    // this read.
    return store.read(key.name, key.defaultText());
}

void writeSetting(SettingsStore& store, const SettingKey& key, const QString& text)
{
    store.write(key.name, text);
}

bool textToBoolean(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    // Any other text must parse as a number: " 2 " gives true, "0.0" gives false, and "yes" raises
    // a type mismatch.
    bool isNumber = false;
    const double number = trimmed.toDouble(&isNumber);
    if (!isNumber)
        throw AppError(
            AppError::TypeMismatch,
            QStringLiteral("Type mismatch: \"%1\" is not True, False or a number").arg(text));
    return number != 0.0;
}

QString booleanToText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace common
