#include "ui/batch/EntryConversion.h"

#include "batch/InPlaceReplacement.h"
#include "batch/PathNames.h"
#include "batch/SameFile.h"
#include "common/AppError.h"
#include "common/FileHelpers.h"
#include "engine/RunFailure.h"

#include <QFileInfo>

namespace batchwin {

EntryConversion::EntryConversion(int position, QString input, QString result)
    : m_position(position)
    , m_input(std::move(input))
    , m_result(std::move(result))
    , m_inputKey(batch::fileKey(m_input))
    , m_resultKey(batch::fileKey(m_result))
{}

bool EntryConversion::sharesFileWith(const EntryConversion& other) const
{
    return m_inputKey == other.m_inputKey || m_inputKey == other.m_resultKey ||
           m_resultKey == other.m_inputKey || m_resultKey == other.m_resultKey;
}

QStringList EntryConversion::transformerArguments()
{
    // Looked at only now: an entry that waited for others finds what they have written meanwhile.
    m_resultModifiedBefore = QFileInfo(m_result).lastModified();
    // A result that does not exist yet is no input: the usual case asks the disk nothing more.
    if (m_resultModifiedBefore.isValid()) {
        const QString resultIdentity = batch::identityKey(m_result);
        m_inPlace = !resultIdentity.isEmpty() && resultIdentity == batch::identityKey(m_input);
    }
    if (!m_inPlace)
        return {m_input, m_result};
    m_result = QFileInfo(m_input).canonicalFilePath();
    m_converted = batch::createTempFileBeside(m_result);
    return {m_input, m_converted};
}

QString EntryConversion::finish(qint32 status, const engine::ProcessRunner& runner)
{
    if (status != 0) {
        removeConverted();
        return engine::describeRunFailure(
            status, runner, m_input, m_inPlace ? m_converted : m_result, m_result);
    }
    if (!m_inPlace) {
        return common::FileExists(m_result)
                   ? QString()
                   : QStringLiteral("no result was written to ") + m_result;
    }
    try {
        batch::replaceWithConverted(m_converted, m_result);
        return {};
    } catch (const common::AppError& error) {
        removeConverted();
        return error.description();
    }
}

// A result file that the stopped transformer has not touched yet is kept: it may be an earlier
// run's complete result.
void EntryConversion::discard()
{
    if (m_inPlace)
        removeConverted();
    else if (QFileInfo(m_result).lastModified() != m_resultModifiedBefore)
        common::RemoveFile(m_result);
}

void EntryConversion::removeConverted()
{
    if (!m_converted.isEmpty())
        common::RemoveFile(m_converted);
}

} // namespace batchwin
