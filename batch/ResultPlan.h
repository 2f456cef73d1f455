#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace batch {

// One list entry as a run will convert it. The keys are taken once, before anything is written,
// so what the run writes cannot change which entries touch one file.
struct PlannedResult
{
    int position = 0; // 1-based position in the list
    QString input;
    QString result;
    QString inputKey;
    QString resultKey;
    bool inPlace = false;       // the result is the input itself: the original is replaced
    bool mayReplace = false;    // the result may replace a file that is already there
    bool resultIsAFile = false; // a file (not a folder) was at the result path when planned
    qint64 inputSize = 0;
};

// The results of one run, worked out before it starts: which entries name a file listed before
// (converted once), which replace their original, and which results clash: two entries with one
// result, or a result where a file is that this run did not write.
class ResultPlan
{
public:
    // Room for `count` entries, so a long list is not copied as it grows.
    void reserve(int count) { m_entries.reserve(static_cast<std::size_t>(count)); }

    // Plans the entry unless its input was planned already; false for such a repeat.
    bool add(int position, const QString& input, const QString& result, qint64 inputSize = 0);

    const std::vector<PlannedResult>& entries() const { return m_entries; }

    // Entries whose result replaces their own original.
    int originalsReplaced() const;

    // The clashing result paths, each once, in list order.
    QStringList clashes() const;

    // Clashing results replace what is there, the later entry's last.
    void replaceClashes();
    // A clashing result takes the first free name of "name (2).ext", "name (3).ext"…; the first
    // entry of a result keeps its name when no file is there yet.
    void keepBoth();

private:
    // How many entries write each result; sets and counts keep a run of 100,000 files linear.
    QHash<QString, int> resultCounts() const;
    static bool clashes(const PlannedResult& entry, const QHash<QString, int>& resultCounts);

    std::vector<PlannedResult> m_entries;
    QSet<QString> m_inputKeys;
};

// "notes.txt" numbered 2 is "notes (2).txt"; a name without an extension takes the number last.
QString numberedName(const QString& path, int number);

} // namespace batch
