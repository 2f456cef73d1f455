/*
 * Parses a list-mode transformer's output as it arrives. read() buffers the bytes and passes each
 * complete line to readLine(), which checks the entry number, collects "report" lines, and on a
 * status line appends a ListEntryResult carrying them; a trailing partial line waits for the next
 * read().
 */
#include "engine/ListResults.h"

#include "engine/RunnerTexts.h"

#include <utility>

namespace engine {

namespace {

// Turns "\n" into a line break and any other backslash pair into its second byte; a lone trailing
// backslash is kept.
QByteArray unescaped(const QByteArray& text)
{
    QByteArray plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            plain.append(text[i] == 'n' ? '\n' : text[i]);
        } else {
            plain.append(text[i]);
        }
    }
    return plain;
}

} // namespace

bool ListResultReader::read(const QByteArray& arrived, std::vector<ListEntryResult>& answered)
{
    m_partialLine.append(arrived);
    qsizetype start = 0;
    bool wellFormed = true;
    for (qsizetype end = m_partialLine.indexOf('\n'); end >= 0 && wellFormed;
         end = m_partialLine.indexOf('\n', start)) {
        wellFormed = readLine(m_partialLine.mid(start, end - start), answered);
        start = end + 1;
    }
    // Only consumed lines go; after a malformed line, the lines that follow it stay buffered.
    m_partialLine.remove(0, start);
    return wellFormed;
}

bool ListResultReader::readLine(const QByteArray& line, std::vector<ListEntryResult>& answered)
{
    const qsizetype numberEnd = line.indexOf(' ');
    bool isNumber = false;
    const int number = line.left(numberEnd).toInt(&isNumber);
    // After entry 2 is answered, only lines beginning "3 " pass, report lines included.
    if (numberEnd < 0 || !isNumber || number != m_answered + 1)
        return false;
    const QByteArray rest = line.mid(numberEnd + 1);
    static const QByteArray reportWord = QByteArrayLiteral("report ");
    if (rest.startsWith(reportWord)) {
        m_report.append(rest.mid(reportWord.size()) + '\n');
        return true;
    }
    const qsizetype statusEnd = rest.indexOf(' ');
    bool isStatus = false;
    const qint32 status = (statusEnd < 0 ? rest : rest.left(statusEnd)).toInt(&isStatus);
    if (!isStatus)
        return false;
    ListEntryResult result;
    result.number = number;
    result.status = status;
    if (statusEnd >= 0)
        result.diagnostic = standardErrorTextOf(unescaped(rest.mid(statusEnd + 1)));
    result.report = std::exchange(m_report, {});
    answered.push_back(std::move(result));
    ++m_answered;
    return true;
}

} // namespace engine
