#include "engine/RunFailure.h"

namespace engine {

QString describeRunFailure(qint32 status, const ProcessRunner& runner)
{
    if (status < 0) {
        return QStringLiteral("The converter could not be started (error %1).")
            .arg(runner.startErrorNumber());
    }
    if (status == 0) {
        return QStringLiteral("The converter produced no result.");
    }
    const QString diagnostic = runner.standardErrorText();
    return diagnostic.isEmpty() ? QStringLiteral("The converter ended with status %1.").arg(status)
                                : diagnostic;
}

} // namespace engine
