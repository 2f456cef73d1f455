// BatchBench: the batch window, on whatever display QT_QPA_PLATFORM names (bench/batch.sh gives it
// a real X display with a window manager; offscreen when run alone).
//  1. "Start Removing" over 2,000 small generated files (files per second), alternated in one run
//     with `cp -r` of the same folder, with a plain loop that spawns the same deployed transformer
//     on the same files one after the other and with one such loop per core side by side, with
//     the window's own processor time per file; then where a file's time goes.
//  2. Large files: 8 files of 16 MB through the window (MB/s), each converted in pieces on every
//     core by its transformer.
//  3. 20,000 and then 100,000 files through the window, each in a fresh process: rate, peak memory
//     and the longest time the event loop was kept from running during the run.
//  4. The file list at scale: 25,000, 50,000 and 100,000 paths appended as a folder scan appends
//     them (events handled between folders), then read back entry by entry as a run reads them.
#include "bench/SmallTextFiles.h"
#include "common/MemorySettingsStore.h"
#include "common/PathHelpers.h"
#include "common/QtUiServices.h"
#include "engine/EmbeddedTransformer.h"
#include "engine/SystemProcessRunner.h"
#include "engine/TempFolder.h"
#include "engine/TransformerDeployment.h"
#include "ui/batch/FileList.h"
#include "ui/batch/Form2.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

// Processor time of this process or of its ended children so far.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Round
{
    double wall = 1e9; // seconds
    double ownCpu = 1e9;
    double childrenCpu = 1e9;

    void keepBest(const Round& other)
    {
        wall = std::min(wall, other.wall);
        ownCpu = std::min(ownCpu, other.ownCpu);
        childrenCpu = std::min(childrenCpu, other.childrenCpu);
    }
};

// Runs one round and prints its time per file: the wall-clock time and this process's and the
// transformers' processor time, which a busy machine disturbs less than the wall clock.
template <typename Work> Round timed(const char* name, int count, Work&& work)
{
    const double self = cpuSeconds(RUSAGE_SELF);
    const double kids = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    timer.start();
    work();
    const Round round{timer.nsecsElapsed() / 1e9,
                      cpuSeconds(RUSAGE_SELF) - self,
                      cpuSeconds(RUSAGE_CHILDREN) - kids};
    std::fprintf(stderr,
                 "%-8s wall %6.0f us/file, own cpu %6.0f us/file, children cpu %6.0f us/file\n",
                 name,
                 1e6 * round.wall / count,
                 1e6 * round.ownCpu / count,
                 1e6 * round.childrenCpu / count);
    return round;
}

// The real platform services, except that messages are only counted: nobody closes them here.
class UnattendedUi : public common::QtUiServices
{
public:
    QStringList messages;

    common::MessageAnswer messageBox(const QString& text,
                                     common::MessageButtons,
                                     common::MessageIcon,
                                     const QString&) override
    {
        messages.append(text);
        return common::MessageAnswer::Ok;
    }

    // The first button: the closing message's OK.
    int
    choiceBox(const QString& text, const QStringList&, const QString&, common::MessageIcon) override
    {
        messages.append(text);
        return 0;
    }
};

// Each round writes into an empty output folder: replacing existing results costs the file system
// more than writing new ones, and every loop must pay the same.
void emptyFolder(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

// Where the window writes the result of input: in the chosen folder, under the same name.
QString resultPathOf(const QString& out, const QString& input)
{
    return out + QLatin1Char('/') + common::FileNameOf(input);
}

void plainLoop(const QString& program, const QStringList& inputs, const QString& out)
{
    for (const QString& input : inputs)
        bench::spawnAndWait(program, input, resultPathOf(out, input));
}

// One plain loop per core, each over its share of the files: the most that running transformers
// side by side gives on this machine, whoever starts them.
void sideBySideLoops(const QString& program, const QStringList& inputs, const QString& out)
{
    const int loops = QThread::idealThreadCount();
    std::vector<std::thread> threads;
    for (int loop = 0; loop < loops; ++loop) {
        threads.emplace_back([&, loop] {
            for (qsizetype i = loop; i < inputs.size(); i += loops)
                bench::spawnAndWait(program, inputs[i], resultPathOf(out, inputs[i]));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

// The result files written without any process: what the disk alone costs.
void writeOnlyLoop(const QStringList& inputs, const QString& out)
{
    for (const QString& input : inputs) {
        QFile source(input);
        QFile result(resultPathOf(out, input));
        if (!source.open(QIODevice::ReadOnly) || !result.open(QIODevice::WriteOnly) ||
            result.write(source.readAll()) < 0) {
            std::fprintf(stderr, "write-only loop: cannot copy %s\n", qPrintable(input));
            std::exit(1);
        }
    }
}

// What copying the folder costs the disk and the file system: the floor of any batch.
void copyFolder(const QString& folder, const QString& out)
{
    if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), folder, out}) != 0) {
        std::fprintf(stderr, "cp -r %s failed\n", qPrintable(folder));
        std::exit(1);
    }
}

struct Batch
{
    UnattendedUi ui;
    common::MemorySettingsStore settings;
    engine::SystemProcessRunner runner;
    batchwin::Form2 window;

    Batch(const QString& work, const QStringList& inputs, const QString& out)
        : settings({{QStringLiteral("Text1"), out},
                    {QStringLiteral("Option1"), QStringLiteral("True")},
                    {QStringLiteral("Option2"), QStringLiteral("False")}})
        , window(ui, settings, runner, work)
    {
        window.show();
        for (const QString& input : inputs)
            window.fileList().append(input);
    }

    void startRemoving() { window.findChild<QPushButton*>(QStringLiteral("PushButton2"))->click(); }

    QString closingMessage() const
    {
        return ui.messages.value(ui.messages.size() - 1).section(QLatin1Char('\r'), 0, 0);
    }
};

void throughput(const QString& work, int count)
{
    constexpr int Rounds = 5;
    const QStringList inputs = bench::makeSmallTextFiles(work + QStringLiteral("/in"), count);
    const QString out = work + QStringLiteral("/out");
    Batch batch(work, inputs, out);

    // The plain loop needs the transformer deployed; the window deploys and removes its own.
    engine::deployTransformer(engine::embeddedTransformer());
    const QString program = engine::deployedTransformerPath();
    // Alternate the loops and keep each one's best round: the machine is shared.
    Round copy;
    Round plain;
    Round sideBySide;
    Round window;
    Round startOnly;
    Round writeOnly;
    for (int round = 0; round < Rounds; ++round) {
        emptyFolder(out);
        copy.keepBest(
            timed("cp -r", count, [&] { copyFolder(work + QStringLiteral("/in"), out); }));
        emptyFolder(out);
        plain.keepBest(timed("plain", count, [&] { plainLoop(program, inputs, out); }));
        emptyFolder(out);
        sideBySide.keepBest(
            timed("side by", count, [&] { sideBySideLoops(program, inputs, out); }));
        emptyFolder(out);
        window.keepBest(timed("window", count, [&] { batch.startRemoving(); }));
    }
    for (int round = 0; round < 2; ++round) {
        emptyFolder(out);
        startOnly.keepBest(timed("no input", count, [&] {
            for (int i = 0; i < count; ++i)
                bench::spawnAndWait(
                    program, QStringLiteral("/dev/null"), out + QStringLiteral("/empty"));
        }));
        emptyFolder(out);
        writeOnly.keepBest(timed("write", count, [&] { writeOnlyLoop(inputs, out); }));
    }
    engine::removeDeployedTransformer();
    const auto perFile = [count](double seconds) { return 1e6 * seconds / count; };
    std::printf("files (1-4 KB):                  %d, %d transformers at once, best of %d rounds\n",
                count,
                QThread::idealThreadCount(),
                Rounds);
    std::printf("cp -r of the folder:             %.0f files/s\n", count / copy.wall);
    std::printf("plain sequential spawn loop:     %.0f files/s\n", count / plain.wall);
    std::printf("Start Removing (batch window):   %.0f files/s\n", count / window.wall);
    std::printf("plain loops side by side:        %.0f files/s, one per core: the ceiling\n",
                count / sideBySide.wall);
    std::printf("window / cp -r:                  %.2fx (goal: at least 0.25x)\n",
                copy.wall / window.wall);
    std::printf("window / plain:                  %.2fx (goal: at least 5x)\n",
                plain.wall / window.wall);
    std::printf("side by side / plain:            %.2fx (what this machine allows)\n",
                plain.wall / sideBySide.wall);
    std::printf("window / side by side:           %.2fx\n", sideBySide.wall / window.wall);
    std::printf("window's own cpu:                %.0f us/file\n", perFile(window.ownCpu));
    std::printf("closing message:                 %s\n", qPrintable(batch.closingMessage()));
    std::printf("where a file's time goes (processor time per file, best rounds):\n");
    std::printf(
        "  transformer start and exit, no input:   %5.0f us (the plain loop pays it per file)\n",
        perFile(startOnly.childrenCpu));
    std::printf("  transformer converting 1-4 KB:          %5.0f us more\n",
                perFile(plain.childrenCpu - startOnly.childrenCpu));
    std::printf("  reading and writing the files alone:    %5.0f us (no process at all)\n",
                perFile(writeOnly.ownCpu));
    std::printf("  list-mode transformers, per file:       %5.0f us\n",
                perFile(window.childrenCpu));
    std::printf("  cp -r, per file:                        %5.0f us (its own and the kernel's)\n",
                perFile(copy.childrenCpu));
    std::printf("  the window: plan, temporary files, results, bar: %5.0f us, on one core\n",
                perFile(window.ownCpu));
    std::printf("  plain loop's own share (posix_spawn):   %5.0f us\n", perFile(plain.ownCpu));
    std::printf("  bound with %d cores: (window + transformer) / cores = %.0f us/file;"
                " the window alone caps it at %.0f files/s\n",
                QThread::idealThreadCount(),
                perFile(window.ownCpu + window.childrenCpu) / QThread::idealThreadCount(),
                count / window.ownCpu);
}

// Files of 16 MB of the small files' text, which the window gives one at a time to a transformer.
void largeFiles(const QString& work)
{
    constexpr int Count = 8;
    constexpr qsizetype Size = qsizetype(16) << 20;
    const QString in = work + QStringLiteral("/large");
    const QString out = in + QStringLiteral("-out");
    QByteArray text;
    for (const QString& small : bench::makeSmallTextFiles(in + QStringLiteral("-seed"), 16)) {
        QFile file(small);
        text += file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList inputs;
    QDir().mkpath(in);
    for (int i = 0; i < Count; ++i) {
        const QString path = in + QStringLiteral("/large%1.txt").arg(i);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        for (qsizetype written = 0; written < Size; written += text.size())
            file.write(text);
        inputs.append(path);
    }
    Batch batch(work, inputs, out);
    Round best;
    for (int round = 0; round < 3; ++round) {
        emptyFolder(out);
        best.keepBest(timed("large", Count, [&] { batch.startRemoving(); }));
    }
    std::printf("%d files of 16 MB through the window: %.0f MB/s, %s\n",
                Count,
                Count * 16 / best.wall,
                qPrintable(batch.closingMessage()));
    QDir(in).removeRecursively();
    QDir(out).removeRecursively();
}

// Longest gap between two ticks of a 10 ms timer: how long the event loop was kept from running.
class LoopWatch : public QObject
{
public:
    LoopWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_longest = std::max(m_longest, m_sinceTick.restart());
        });
        m_sinceTick.start();
        m_timer.start();
    }

    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void hugeBatch(const QString& work, int count)
{
    const QString in = work + QStringLiteral("/huge%1").arg(count);
    const QStringList inputs = bench::makeSmallTextFiles(in, count);
    const QString out = in + QStringLiteral("-out");
    emptyFolder(out);
    Batch batch(work, inputs, out);
    QApplication::processEvents();
    const long peakBefore = peakMemoryKb();
    LoopWatch watch;
    QElapsedTimer timer;
    timer.start();
    batch.startRemoving();
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%d files through the window:    %.1f s, %.0f files/s, %s\n",
                count,
                seconds,
                count / seconds,
                qPrintable(batch.closingMessage()));
    std::printf("  longest event-loop block:       %lld ms (goal: at most 200 ms)\n",
                static_cast<long long>(watch.longestMs()));
    std::printf("  peak memory of the window:      %.1f MB (%.1f MB before the run; goal at 20,000 "
                "files: at most 38 MB)\n",
                peakMemoryKb() / 1024.0,
                peakBefore / 1024.0);
    QDir(in).removeRecursively();
    QDir(out).removeRecursively();
}

void listScale()
{
    constexpr int FilesPerFolder = 20;
    UnattendedUi ui;
    common::MemorySettingsStore settings;
    engine::SystemProcessRunner runner;
    batchwin::Form2 window(ui, settings, runner, QString());
    window.show();
    // The window's first paint is not the list's: it is done before the timing starts.
    while (!window.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.repaint();
    QApplication::processEvents();
    batchwin::FileList& list = window.fileList();
    for (const int count : {25000, 50000, 100000}) {
        list.clear();
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < count; ++i) {
            if (i % FilesPerFolder == 0)
                QApplication::processEvents();
            list.append(QStringLiteral("/data/folder%1/file%2.txt").arg(i / FilesPerFolder).arg(i));
        }
        QApplication::processEvents();
        const double appendMs = timer.nsecsElapsed() / 1e6;
        timer.restart();
        qsizetype characters = 0;
        for (int position = 1; position <= list.count(); ++position)
            characters += common::FileNameOf(list.at(position - 1)).size();
        const double readMs = timer.nsecsElapsed() / 1e6;
        std::printf(
            "list of %6d: append %7.1f ms (%.2f us/entry), read back %6.1f ms (%lld chars)\n",
            count,
            appendMs,
            1000.0 * appendMs / count,
            readMs,
            static_cast<long long>(characters));
    }
    std::printf("goal: 100,000 appended in under 1000 ms, time per entry not growing with size\n");
}

// A huge batch runs in a process of its own, so its peak memory is that of a window that has
// done nothing else.
void hugeBatchAlone(int count)
{
    std::fflush(stdout);
    QProcess alone;
    alone.setProcessChannelMode(QProcess::ForwardedChannels);
    alone.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--huge"), QString::number(count)});
    alone.waitForFinished(-1);
}

} // namespace

// Usage: BatchBench [COUNT] (2,000 files by default), or BatchBench --huge COUNT for step 3 alone.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const bool hugeOnly = argc > 2 && std::strcmp(argv[1], "--huge") == 0;
    const int count = argc > 1 ? std::max(1, std::atoi(argv[hugeOnly ? 2 : 1])) : 2000;
    QTemporaryDir work;
    qputenv("TEMP", QFile::encodeName(work.filePath(QStringLiteral("temp"))));
    QDir().mkpath(work.filePath(QStringLiteral("temp")));
    if (hugeOnly) {
        hugeBatch(work.path(), count);
        return 0;
    }
    throughput(work.path(), count);
    largeFiles(work.path());
    hugeBatchAlone(10 * count);
    hugeBatchAlone(50 * count);
    std::printf("goal: 100,000 files in under 20 s\n");
    listScale();
    return 0;
}
