#include "engine/RunAndWait.h"

#include "engine/WaitProgress.h"

#include <QEventLoop>
#include <QTimer>

namespace engine {

namespace {

enum WaitEnd
{
    TickElapsed = 1,
    ProgramEnded = 2,
};

} // namespace

int settleWindowStyle(std::optional<int> windowStyle)
{
    if (!windowStyle || *windowStyle < 0 || *windowStyle > 6) {
        return DefaultWindowStyle;
    }
    return *windowStyle;
}

qint32 startFailureResult(int number)
{
    // Modular conversion: 0x80040000 + number read as a signed 32-bit value.
    return static_cast<qint32>(0x80040000u + static_cast<quint32>(number));
}

qint32 RunAndWait(ProcessRunner& runner,
                  const QString& program,
                  const QStringList& arguments,
                  std::optional<int> windowStyle)
{
    return RunAndWaitWithProgress(
        runner, program, arguments, windowStyle, nullptr, QString(), 0, 1);
}

qint32 RunAndWaitWithProgress(ProcessRunner& runner,
                              const QString& program,
                              const QStringList& arguments,
                              std::optional<int> windowStyle,
                              ProgressBar* progressBar,
                              const QString& caption,
                              qint32 startValue,
                              qint32 fileCount)
{
    std::optional<WaitProgress> progress;
    if (progressBar != nullptr) {
        progress.emplace(*progressBar, caption, startValue, fileCount);
    }
    if (!runner.start(program, arguments, settleWindowStyle(windowStyle))) {
        return startFailureResult(runner.startErrorNumber());
    }
    // One loop and one timer for the whole wait: a batch waits once per file, and a timer object
    // made per poll costs as much as the rest of the wait for a quick program.
    QEventLoop loop;
    QTimer tick;
    tick.setSingleShot(true);
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(runner.pollInterval());
    QObject::connect(&tick, &QTimer::timeout, &loop, [&loop] { loop.exit(TickElapsed); });
    QObject::connect(
        &runner, &ProcessRunner::finished, &loop, [&loop] { loop.exit(ProgramEnded); });
    while (runner.isRunning()) {
        // Waits one poll interval, or less when the program ends first, handling events meanwhile.
        // Any result other than TickElapsed or ProgramEnded means the application is quitting.
        tick.start();
        const int end = loop.exec();
        if (end == ProgramEnded) {
            break;
        }
        if (end != TickElapsed) {
            // The application is quitting: stop waiting and leave the program to the runner.
            return StillActive;
        }
        if (progress) {
            progress->poll();
        }
    }
    if (progress) {
        progress->finish();
    }
    return runner.exitStatus();
}

} // namespace engine
