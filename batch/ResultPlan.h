#pragma once

#include "batch/ResultNaming.h"
#include "batch/SameFile.h"
#include "batch/SharedTexts.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace batch {

// One list entry as a run will convert it. The keys are taken once, before anything is written,
// so what the run writes cannot change which entries touch one file. The result's path is not
// kept but named again when needed (ResultPlan::resultOf): a plan of 100,000 entries holds no text
// of its own.
struct PlannedResult
{
    QString input;
    FileKey inputKey;
    FileKey resultKey;
    qint64 inputSize = 0;
    int position = 0; // 1-based position in the list
    // The folder the input was collected from (its number among the plan's roots); none for a file
    // added alone.
    int root = 0;
    bool inPlace = false;       // the result is the input itself: the original is replaced
    bool mayReplace = false;    // the result may replace a file that is already there
    bool resultIsAFile = false; // a file (not a folder) was at the result path when planned
};

// True when the two entries read or write one file, so they must not run at the same time.
bool shareAFile(const PlannedResult& first, const PlannedResult& second);

// The results of one run, worked out before it starts: which entries name a file listed before
// (converted once), which replace their original, and which results clash: two entries with one
// result, or a result where a file is that this run did not write.
class ResultPlan
{
public:
    explicit ResultPlan(ResultNaming naming = {});

    // Room for `count` entries, so a long list is not copied as it grows.
    void reserve(int count) { m_entries.reserve(static_cast<std::size_t>(count)); }

    // Plans the entry; the naming must have a place for results.
    void add(int position, const QString& input, const QString& root, qint64 inputSize = 0);
    // Leaves out each entry whose input a planned entry before it names too, so that file is
    // converted once; returns how many were left out.
    int leaveOutRepeats();

    const std::vector<PlannedResult>& entries() const { return m_entries; }

    QString resultOf(const PlannedResult& entry) const;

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
    // For each entry, how many entries write its result.
    std::vector<int> resultCounts() const;
    static bool clashes(const PlannedResult& entry, int resultCount);

    ResultNaming m_naming;
    std::vector<PlannedResult> m_entries;
    SharedTexts m_roots;
    QHash<int, QString> m_renamed; // results "Keep both" numbered, by position
};

// "notes.txt" numbered 2 is "notes (2).txt"; a name without an extension takes the number last.
QString numberedName(const QString& path, int number);

} // namespace batch
