#include "batch/ResultPlan.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <span>

namespace batch {

namespace {

// A file is at the result path that is not the entry's input. A folder there is no file to
// replace: writing the result fails and is named.
bool holdsAnotherFile(const PlannedResult& entry)
{
    return !entry.inPlace && entry.resultIsAFile;
}

// Calls `each` with the indexes of every group of entries whose keys (`keyOf`) are equal, in list
// order within the group. Found by sorting, which needs far less memory than a hash table of
// 100,000 keys.
template <typename KeyOf, typename Each>
void forEachGroup(const std::vector<PlannedResult>& entries, KeyOf keyOf, Each each)
{
    std::vector<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int first, int second) {
        const auto byKey = keyOf(entries[first]) <=> keyOf(entries[second]);
        return byKey != 0 ? byKey < 0 : first < second;
    });
    for (std::size_t first = 0; first < order.size();) {
        std::size_t end = first + 1;
        while (end < order.size() && keyOf(entries[order[end]]) == keyOf(entries[order[first]]))
            ++end;
        each(std::span<const int>(order).subspan(first, end - first));
        first = end;
    }
}

} // namespace

bool shareAFile(const PlannedResult& first, const PlannedResult& second)
{
    return first.inputKey == second.inputKey || first.inputKey == second.resultKey ||
           first.resultKey == second.inputKey || first.resultKey == second.resultKey;
}

ResultPlan::ResultPlan(ResultNaming naming)
    : m_naming(std::move(naming))
{}

void ResultPlan::add(int position, const QString& input, const QString& root, qint64 inputSize)
{
    const QString result = m_naming.resultOf(input, root);
    PlannedResult entry;
    entry.input = input;
    entry.root = m_roots.numberOf(root);
    entry.position = position;
    entry.inputSize = inputSize;
    entry.inputKey = fileKey(input);
    // Whether a file is there is settled now, with the key: asking again for every entry later
    // would hold the window for a second at 100,000 files.
    const std::optional<FileKey> existing = existingFileKey(result);
    entry.resultKey = existing ? *existing : keyThroughFolder(result);
    entry.resultIsAFile = existing && !QFileInfo(result).isDir();
    entry.inPlace = entry.resultKey == entry.inputKey;
    m_entries.push_back(std::move(entry));
}

int ResultPlan::leaveOutRepeats()
{
    const auto inputKey = [](const PlannedResult& entry) { return entry.inputKey; };
    std::vector<bool> repeated(m_entries.size());
    forEachGroup(m_entries, inputKey, [&](std::span<const int> group) {
        for (const int index : group.subspan(1))
            repeated[index] = true;
    });
    std::size_t kept = 0;
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        if (!repeated[index])
            m_entries[kept++] = std::move(m_entries[index]);
    }
    const auto leftOut = static_cast<int>(m_entries.size() - kept);
    m_entries.resize(kept);
    return leftOut;
}

QString ResultPlan::resultOf(const PlannedResult& entry) const
{
    const auto renamed = m_renamed.constFind(entry.position);
    return renamed != m_renamed.cend() ? *renamed
                                       : m_naming.resultOf(entry.input, m_roots.at(entry.root));
}

int ResultPlan::originalsReplaced() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const PlannedResult& entry) {
        return entry.inPlace;
    }));
}

std::vector<int> ResultPlan::resultCounts() const
{
    const auto resultKey = [](const PlannedResult& entry) { return entry.resultKey; };
    std::vector<int> counts(m_entries.size());
    forEachGroup(m_entries, resultKey, [&](std::span<const int> group) {
        for (const int index : group)
            counts[index] = static_cast<int>(group.size());
    });
    return counts;
}

// Another entry writes the same result, or a file is there that is not this entry's input.
bool ResultPlan::clashes(const PlannedResult& entry, int resultCount)
{
    return resultCount > 1 || holdsAnotherFile(entry);
}

QStringList ResultPlan::clashes() const
{
    const std::vector<int> counts = resultCounts();
    QStringList paths;
    QSet<FileKey> keys;
    for (std::size_t index = 0; index < m_entries.size(); ++index) {
        const PlannedResult& entry = m_entries[index];
        if (clashes(entry, counts[index]) && !keys.contains(entry.resultKey)) {
            keys.insert(entry.resultKey);
            paths.append(resultOf(entry));
        }
    }
    return paths;
}

void ResultPlan::replaceClashes()
{
    const std::vector<int> counts = resultCounts();
    for (std::size_t index = 0; index < m_entries.size(); ++index)
        m_entries[index].mayReplace = clashes(m_entries[index], counts[index]);
}

void ResultPlan::keepBoth()
{
    QSet<FileKey> taken;
    for (const PlannedResult& entry : m_entries)
        taken.insert(entry.resultKey);
    QSet<FileKey> written;
    for (PlannedResult& entry : m_entries) {
        if (!holdsAnotherFile(entry) && !written.contains(entry.resultKey)) {
            written.insert(entry.resultKey);
            continue;
        }
        const QString result = resultOf(entry);
        for (int number = 2;; ++number) {
            const QString candidate = numberedName(result, number);
            const FileKey key = fileKey(candidate);
            if (!QFileInfo::exists(candidate) && !taken.contains(key)) {
                m_renamed.insert(entry.position, candidate);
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
