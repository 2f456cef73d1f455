#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace engine {

/// What a transformer in list mode said of one entry.
struct ListEntryResult
{
    int number = 0; // the entry's place in what that transformer was given, from 1
    qint32 status = 0;
    QString diagnostic; // what the two-path form would have written to standard error
    QByteArray report;  // the entry's --report lines, as the two-path form writes them
};

/// Reads the standard output of a transformer in list mode as it arrives: per entry, "<n> report
/// <line>" for each report line, then "<n> <status>[ <diagnostic>]", the diagnostic's backslashes
/// and line breaks written as "\\" and "\n".
class ListResultReader
{
public:
    /// Adds what arrived and appends the entries now answered to `answered`. False when the output
    /// breaks the form (the transformer is then not to be trusted with more entries).
    bool read(const QByteArray& arrived, std::vector<ListEntryResult>& answered);

private:
    bool readLine(const QByteArray& line, std::vector<ListEntryResult>& answered);

    QByteArray m_partialLine;
    QByteArray m_report;
    int m_answered = 0;
};

} // namespace engine
