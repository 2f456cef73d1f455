#include "batch/ResultPlan.h"

#include "batch/SameFile.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace batch {

namespace {

// A file is at the result path that is not the entry's input. A folder there is no file to
// replace: writing the result fails and is named.
bool holdsAnotherFile(const PlannedResult& entry)
{
    return !entry.inPlace && entry.resultIsAFile;
}

} // namespace

bool ResultPlan::add(int position, const QString& input, const QString& result, qint64 inputSize)
{
    PlannedResult entry;
    entry.position = position;
    entry.input = input;
    entry.result = result;
    entry.inputSize = inputSize;
    entry.inputKey = fileKey(input);
    if (m_inputKeys.contains(entry.inputKey))
        return false;
    m_inputKeys.insert(entry.inputKey);
    // Whether a file is there is settled now, with the key: asking again for every entry later
    // would hold the window for a second at 100,000 files.
    const QString identity = identityKey(result);
    entry.resultKey = identity.isEmpty() ? keyThroughFolder(result) : identity;
    entry.resultIsAFile = !identity.isEmpty() && !QFileInfo(result).isDir();
    entry.inPlace = entry.resultKey == entry.inputKey;
    m_entries.push_back(std::move(entry));
    return true;
}

int ResultPlan::originalsReplaced() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const PlannedResult& entry) {
        return entry.inPlace;
    }));
}

QHash<QString, int> ResultPlan::resultCounts() const
{
    QHash<QString, int> counts;
    for (const PlannedResult& entry : m_entries)
        ++counts[entry.resultKey];
    return counts;
}

// Another entry writes the same result, or a file is there that is not this entry's input.
bool ResultPlan::clashes(const PlannedResult& entry, const QHash<QString, int>& resultCounts)
{
    return resultCounts.value(entry.resultKey) > 1 || holdsAnotherFile(entry);
}

QStringList ResultPlan::clashes() const
{
    const QHash<QString, int> counts = resultCounts();
    QStringList paths;
    QSet<QString> keys;
    for (const PlannedResult& entry : m_entries) {
        if (clashes(entry, counts) && !keys.contains(entry.resultKey)) {
            keys.insert(entry.resultKey);
            paths.append(entry.result);
        }
    }
    return paths;
}

void ResultPlan::replaceClashes()
{
    const QHash<QString, int> counts = resultCounts();
    for (PlannedResult& entry : m_entries)
        entry.mayReplace = clashes(entry, counts);
}

void ResultPlan::keepBoth()
{
    QSet<QString> taken;
    for (const PlannedResult& entry : m_entries)
        taken.insert(entry.resultKey);
    QSet<QString> written;
    for (PlannedResult& entry : m_entries) {
        if (!holdsAnotherFile(entry) && !written.contains(entry.resultKey)) {
            written.insert(entry.resultKey);
            continue;
        }
        for (int number = 2;; ++number) {
            const QString candidate = numberedName(entry.result, number);
            const QString key = fileKey(candidate);
            if (!QFileInfo::exists(candidate) && !taken.contains(key)) {
                entry.result = candidate;
                entry.resultKey = key;
                entry.inPlace = false;
                entry.resultIsAFile = false;
                taken.insert(key);
                written.insert(key);
                break;
            }
        }
    }
}

QString numberedName(const QString& path, int number)
{
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts a hidden name, not an extension.
    if (dot <= nameStart)
        dot = path.size();
    return path.left(dot) + QStringLiteral(" (%1)").arg(number) + path.mid(dot);
}

} // namespace batch
