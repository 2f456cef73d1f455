#pragma once

#include <QString>

namespace batch {

// The sample list is full paths joined by "|"; its scrambled form is stored in the setting
// "Snapshot".
inline constexpr QChar SampleListSeparator = u'|';
inline constexpr qsizetype MaxSampleListLength = 32767;

// The key the installer scrambles the sample list (setting "Snapshot") with.
inline const QString SampleListKey = QStringLiteral("tolvenar");

// Each character is taken as its code (1 to 255) in the 8-bit fallback code page and paired with
// the key's characters in turn: scrambling stores plain + key, less 255 above 255. A character the
// code page lacks counts as its base letter or "?".
QString scrambleText(const QString& text, const QString& key);

// The inverse of scrambleText with the same key. Handles pending events once per character.
// Throws common::AppError for a text longer than MaxSampleListLength characters.
QString UnscrambleText(const QString& text, const QString& key);

// The sample list of every file in a folder, by name, as absolute native paths.
QString sampleListOfFolder(const QString& folder);

} // namespace batch
