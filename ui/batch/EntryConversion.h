#pragma once

#include "batch/ResultPlan.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace batchwin {

// One list entry's conversion by the transformer. The transformer writes a temporary file in the
// result's folder, which takes the result's name only once the transformer has succeeded; an
// original that the result replaces goes to the trash first.
class EntryConversion
{
public:
    EntryConversion(batch::PlannedResult planned, QString result);

    // 1-based position in the file list.
    int position() const { return m_planned.position; }

    const QString& input() const { return m_planned.input; }

    // The entry as the run planned it: its keys and its input's size.
    const batch::PlannedResult& planned() const { return m_planned; }

    // The transformer's input and output paths. Creates the result's folder, unless it is among
    // `foldersMade` (to which it is added), and the temporary file first, and raises
    // common::AppError when that fails.
    QStringList transformerArguments(QSet<QString>& foldersMade);

    // Once the transformer has answered `status` and `diagnostic` for the entry (a start failure's
    // result when it could not start): puts the result in place. Returns why the entry could not
    // be converted, or an empty text.
    QString finish(qint32 status, const QString& diagnostic, int startErrorNumber = 0);

    // True once the original that the result replaced is in the trash.
    bool movedOriginalToTrash() const { return m_trashed; }

    // The transformer was stopped or ended half-way: removes the incomplete result it leaves; the
    // entry may be given to a transformer again.
    void discard();

private:
    QString placeResult();
    void removeConverted();

    batch::PlannedResult m_planned;
    QString m_result;
    QString m_converted; // the temporary file that the transformer writes
    bool m_trashed = false;
};

} // namespace batchwin
