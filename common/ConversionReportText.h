#pragma once

#include "transformer/ConversionReport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace common {

// What the windows make of the transformer's report: the argument that asks for it, and the
// characters of one conversion or of a whole batch, added up, in the filter's own words.
class ConversionReportText
{
public:
    // kept: the options keep letters of other scripts unchanged instead of writing "?".
    explicit ConversionReportText(bool kept)
        : m_kept(kept)
    {}

    // Put after the options: the transformer then writes its report on standard output.
    static QStringList arguments() { return {QStringLiteral("--report")}; }

    // Adds one conversion's report; returns the name of the code page it guessed, or nothing.
    QString add(const QByteArray& report);

    // "12 characters had no plain form: 中 (6), ☃ (4), ⌘ (2)" (kept: "… and were kept unchanged:
    // …"), or nothing when none had.
    QString charactersSentence() const;

private:
    bool m_kept;
    transformer::CharacterCounts m_characters;
};

} // namespace common
