#pragma once

#include "common/SettingsStore.h"

#include <QLatin1String>
#include <QString>

namespace common {

// A setting's key with its default. The default is computed on every read.
struct SettingKey
{
    QLatin1String name;
    QString (*defaultText)();
};

namespace settings {

// The desktop folder (the XDG one, which may have a localised name) where it exists, else the
// documents folder where that exists, else the home folder; with a trailing separator.
QString outputFolderDefault();

// The output folder of the batch window.
inline constexpr SettingKey Text1{QLatin1String("Text1"), &outputFolderDefault};
// "True"/"False": results go to the chosen folder; default 1 (true).
inline constexpr SettingKey Option1{QLatin1String("Option1"), [] { return QStringLiteral("1"); }};
// "True"/"False": results go beside each original; default 0 (false).
inline constexpr SettingKey Option2{QLatin1String("Option2"), [] { return QStringLiteral("0"); }};
// The extension last typed in "Add All File(s) In Folder", as typed.
inline constexpr SettingKey Extension{QLatin1String("Extension"),
                                      [] { return QStringLiteral("*"); }};
// The folder last picked by "Add All File(s) In Folder".
inline constexpr SettingKey LastFolder{QLatin1String("LastFolder"), [] { return QString(); }};
// The folder last picked by the output folder's "..." button.
inline constexpr SettingKey LastFolderDot{QLatin1String("LastFolderDot"), [] { return QString(); }};
// The scrambled sample list, written by the installer only.
inline constexpr SettingKey Snapshot{QLatin1String("Snapshot"),
                                     [] { return QStringLiteral("False"); }};

} // namespace settings

// Reads the key with its default, computed now. Raises what computing the default raises.
QString readSetting(const SettingsStore& store, const SettingKey& key);

void writeSetting(SettingsStore& store, const SettingKey& key, const QString& text);

// "True", "False" (any letter case, blanks around allowed) or a number, 0 being false.
// Raises AppError (type mismatch) for any other text.
bool textToBoolean(const QString& text);

// "True" or "False".
QString booleanToText(bool value);

} // namespace common
