#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace engine {
class ProcessRunner;
} // namespace engine

namespace batchwin {

// One list entry's conversion by the transformer: into its result path or, when the result path
// names the input itself (however spelt), in place: the transformer writes a temporary file beside
// the original, which replaces the original only once the transformer has succeeded.
class EntryConversion
{
public:
    EntryConversion(int position, QString input, QString result);

    // 1-based position in the file list.
    int position() const { return m_position; }

    const QString& input() const { return m_input; }

    // True when the two entries read or write one file, so they must not run at the same time.
    bool sharesFileWith(const EntryConversion& other) const;

    // The transformer's input and output paths, worked out as the transformer starts. In place,
    // creates the temporary file first and raises common::AppError when the folder takes no new
    // file.
    QStringList transformerArguments();

    // Once the transformer has ended with `status` (a start failure's result when it could not
    // start): puts an in-place result in place. Returns why the entry could not be converted, or
    // an empty text.
    QString finish(qint32 status, const engine::ProcessRunner& runner);

    // The transformer was stopped half-way: removes the incomplete result it leaves.
    void discard();

private:
    void removeConverted();

    int m_position;
    QString m_input;
    QString m_result;
    QString m_inputKey;
    QString m_resultKey;
    bool m_inPlace = false;
    QDateTime m_resultModifiedBefore; // at the start; invalid when there was no result file yet
    QString m_converted;              // in place: the temporary file that the transformer writes
};

} // namespace batchwin
