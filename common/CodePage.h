#pragma once

#include "transformer/TextDecoding.h"

#include <QByteArray>
#include <QString>

namespace common {

// Text in the given 8-bit code page. A character the code page cannot hold becomes its base letter
// when it has one the code page holds ("ő" -> "o" in Windows-1252), otherwise "?".
QByteArray encodeEightBit(const QString& text, transformer::EightBitCodePage codePage);

// Every byte decodes to one character; no byte is lost.
QString decodeEightBit(const QByteArray& bytes, transformer::EightBitCodePage codePage);

// The page's name as the windows show it ("windows-1250", as "--from=" spells it).
QString codePageNameText(transformer::EightBitCodePage codePage);

// Text in the system's code page, as files are written: UTF-8 (transformer::systemUsesUtf8()), or
// the 8-bit fallback code page.
QByteArray encodeForSystem(const QString& text);

} // namespace common
