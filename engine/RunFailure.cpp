/*
 * Turns a failed converter run into one sentence for the user. It separates a start failure (a
 * negative status), a clean end that wrote nothing, and an end with a status. For the last case it
 * rewrites the transformer's standard error so paths the user never saw are hidden. One overload
 * reads the standard error and start error number from a runner; the other takes them as already
 * seen, as the list-mode caller has them.
 */
#include "engine/RunFailure.h"

#include "transformer/Program.h"

namespace engine {

namespace {

// "DavadovuDiDuzid: <path>: <reason>" as the user reads it: the helper's name says nothing to
// them, and the input is named by the caller already.
QString diagnosticInUsersWords(QString diagnostic,
                               const QString& input,
                               const QString& output,
                               const QString& shownOutput)
{
    // The program name is stripped first so that the path checks below find the input or output
    // path at the very start of what remains.
    const QString program = QString::fromLatin1(transformer::kProgramName) + QStringLiteral(": ");
    if (diagnostic.startsWith(program)) {
        diagnostic.remove(0, program.size());
    }
    const QString aboutInput = input + QStringLiteral(": ");
    // The input is checked before the output. For example, with input "a.txt", the text "a.txt:
    // bad header" is cut down to "bad header", because the caller already names the input.
    if (diagnostic.startsWith(aboutInput)) {
        return diagnostic.mid(aboutInput.size());
    }
    const QString aboutOutput = output + QStringLiteral(": ");
    // With output "tmp1" shown as "b.txt", the text "tmp1: disk full" becomes "cannot write b.txt:
    // disk full", so the temporary name never reaches the user.
    if (diagnostic.startsWith(aboutOutput)) {
        return QStringLiteral("cannot write ") + shownOutput + QStringLiteral(": ") +
               diagnostic.mid(aboutOutput.size());
    }
    return diagnostic;
}

} // namespace

QString describeRunFailure(qint32 status,
                           const ProcessRunner& runner,
                           const QString& input,
                           const QString& output,
                           const QString& shownOutput)
{
    return describeRunFailure(
        status, runner.standardErrorText(), runner.startErrorNumber(), input, output, shownOutput);
}

QString describeRunFailure(qint32 status,
                           const QString& standardError,
                           int startErrorNumber,
                           const QString& input,
                           const QString& output,
                           const QString& shownOutput)
{
    // A negative status can only come from startFailureResult, which always adds its number to
    // 0x80040000, so a normal exit status never reaches this branch.
    if (status < 0) {
        return QStringLiteral("The converter could not be started (error %1).")
            .arg(startErrorNumber);
    }
    if (status == 0) {
        return QStringLiteral("The converter produced no result.");
    }
    // Only surrounding white space is trimmed before the check, so a standard error holding only
    // blank lines falls back to the plain status text.
    const QString diagnostic = standardError.trimmed();
    return diagnostic.isEmpty()
               ? QStringLiteral("The converter ended with status %1.").arg(status)
               : diagnosticInUsersWords(
                     diagnostic, input, output, shownOutput.isEmpty() ? output : shownOutput);
}

QString describeRepeatedEnd(qint32 status, const QString& standardError)
{
    constexpr qint32 SignalBase = 128;
    // A status above 128 is read as 128 plus a signal number, as SpawnProcessRunner encodes it. So
    // 137 reads "signal 9", while 128 itself stays "status 128".
    QString seen = status > SignalBase ? QStringLiteral("signal %1").arg(status - SignalBase)
                                       : QStringLiteral("status %1").arg(status);
    if (!standardError.trimmed().isEmpty())
        seen += QStringLiteral(": ") + standardError.trimmed();
    return QStringLiteral("The converter stopped twice while converting the file (%1).").arg(seen);
}

} // namespace engine
