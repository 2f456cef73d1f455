/*
 * Sets up one entry's conversion and settles its outcome. transformerArguments must come first: it
 * makes the result's folder and the temporary file and returns their paths. Then either finish
 * puts that file under the result's name or returns a failure text, or discard removes it so the
 * entry can be given again. m_converted is the state these steps share, and it is empty once the
 * temporary file is gone.
 */
#include "ui/batch/EntryConversion.h"

#include "batch/InPlaceReplacement.h"
#include "common/AppError.h"
#include "common/FileHelpers.h"
#include "common/Trash.h"
#include "engine/RunFailure.h"

#include <QDir>
#include <QFileInfo>

namespace batchwin {

EntryConversion::EntryConversion(batch::PlannedResult planned, QString result)
    : m_planned(std::move(planned))
    , m_result(std::move(result))
{}

QStringList EntryConversion::transformerArguments(QSet<QString>& foldersMade)
{
    const QString folder = QFileInfo(m_result).absolutePath();
    // The shared set saves a mkpath call for each later entry whose result lands in the same
    // folder; a folder joins it only once it exists.
    if (!foldersMade.contains(folder)) {
        if (!QDir().mkpath(folder))
            throw common::AppError(common::AppError::PathNotFound,
                                   QStringLiteral("Cannot create the folder %1").arg(folder));
        foldersMade.insert(folder);
    }
    m_converted = batch::createTempFileBeside(m_result);
    return {m_planned.input, m_converted};
}

QString EntryConversion::finish(qint32 status, const QString& diagnostic, int startErrorNumber)
{
    if (status != 0) {
        const QString failure = engine::describeRunFailure(
            status, diagnostic, startErrorNumber, m_planned.input, m_converted, m_result);
        removeConverted();
        return failure;
    }
    // A zero status is not enough: the temporary file must still be there to take the result's
    // name.
    if (!common::FileExists(m_converted))
        return QStringLiteral("no result was written to ") + m_result;
    const QString failure = placeResult();
    if (!failure.isEmpty())
        removeConverted();
    return failure;
}

// An original goes to the trash before its converted text takes its name; where no trash takes
// it, it stays as it was.
QString EntryConversion::placeResult()
{
    const QString& result = m_result;
    try {
        if (m_planned.inPlace) {
            batch::takeAccessOf(result, m_converted);
            if (!common::moveToTrash(result))
                return common::notTrashedReason();
            // Set before the rename, so that movedOriginalToTrash reports the original gone even
            // if renameOver then throws.
            m_trashed = true;
            batch::renameOver(m_converted, result);
        } else if (m_planned.mayReplace && QFileInfo::exists(result)) {
            batch::replaceWithConverted(m_converted, result);
        } else {
            batch::placeConverted(m_converted, result);
        }
        return {};
    } catch (const common::AppError& error) {
        return error.description();
    }
}

void EntryConversion::discard()
{
    removeConverted();
}

void EntryConversion::removeConverted()
{
    if (!m_converted.isEmpty())
        common::RemoveFile(m_converted);
    // Cleared whatever the removal did, so a second call removes nothing.
    m_converted.clear();
}

} // namespace batchwin
