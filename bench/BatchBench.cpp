// BatchBench: the batch window headless.
//  1. "Start Removing" over 2,000 small generated files (files per second), beside a plain loop
//     that spawns the same deployed transformer on the same files, in the same run, and beside the
//     engine's RunAndWaitWithProgress alone in this process (the window's own share of the time).
//  2. The file list at scale: 25,000, 50,000 and 100,000 paths appended as a folder scan appends
//     them (events handled between folders), then read back entry by entry as a run reads them.
#include "bench/SmallTextFiles.h"
#include "common/MemorySettingsStore.h"
#include "common/PathHelpers.h"
#include "common/QtUiServices.h"
#include "engine/EmbeddedTransformer.h"
#include "engine/QProcessRunner.h"
#include "engine/RunAndWait.h"
#include "engine/TempFolder.h"
#include "engine/TransformerDeployment.h"
#include "ui/batch/FileList.h"
#include "ui/batch/Form2.h"
#include "ui/batch/ProgressBarControl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

// Processor time of this process or of its ended children so far.
double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs one round and prints its time per file: the wall-clock time and this process's and the
// transformers' processor time, which a busy machine disturbs less than the wall clock.
template <typename Round> double timed(const char* name, int count, Round&& round)
{
    const double self = cpuSeconds(RUSAGE_SELF);
    const double kids = cpuSeconds(RUSAGE_CHILDREN);
    const double wall = round();
    std::fprintf(stderr,
                 "%-8s wall %6.0f us/file, own cpu %6.0f us/file, children cpu %6.0f us/file\n",
                 name,
                 1e6 * wall / count,
                 1e6 * (cpuSeconds(RUSAGE_SELF) - self) / count,
                 1e6 * (cpuSeconds(RUSAGE_CHILDREN) - kids) / count);
    return wall;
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
};

// Each round writes into an empty output folder: replacing existing results costs the file system
// more than writing new ones, and every loop must pay the same.
void emptyFolder(const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

double plainLoopSeconds(const QString& program, const QStringList& inputs, const QString& out)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString& input : inputs)
        bench::SpawnAndWait(program, input, out + QLatin1Char('/') + common::FileNameOf(input));
    return timer.nsecsElapsed() / 1e9;
}

double engineLoopSeconds(const QString& program,
                         const QStringList& inputs,
                         const QString& out,
                         engine::ProgressBar& bar)
{
    QElapsedTimer timer;
    timer.start();
    engine::QProcessRunner runner;
    const auto count = static_cast<qint32>(inputs.size());
    for (const QString& input : inputs) {
        const QStringList arguments = {input, out + QLatin1Char('/') + common::FileNameOf(input)};
        engine::RunAndWaitWithProgress(
            runner, program, arguments, 0, &bar, bar.text(), bar.value(), count);
    }
    return timer.nsecsElapsed() / 1e9;
}

double startRemovingSeconds(batch::Form2& window)
{
    QElapsedTimer timer;
    timer.start();
    window.findChild<QPushButton*>(QStringLiteral("PushButton2"))->click();
    return timer.nsecsElapsed() / 1e9;
}

void throughput(const QString& work, int count)
{
    const QStringList inputs = bench::MakeSmallTextFiles(work + QStringLiteral("/in"), count);
    const QString out = work + QStringLiteral("/out");
    QDir().mkpath(out);
    UnattendedUi ui;
    common::MemorySettingsStore settings({{QStringLiteral("Text1"), out},
                                          {QStringLiteral("Option1"), QStringLiteral("True")},
                                          {QStringLiteral("Option2"), QStringLiteral("False")}});
    engine::QProcessRunner runner;
    batch::Form2 window(ui, settings, runner, work);
    window.show();
    for (const QString& input : inputs)
        window.fileList().append(input);

    // The plain loop needs the transformer deployed; the window deploys and removes its own.
    engine::DeployTransformer(engine::EmbeddedTransformer());
    const QString program = engine::DeployedTransformerPath();
    // Alternate the two and keep each one's best round: the machine is shared.
    auto& bar = *window.findChild<batch::ProgressBarControl*>(QStringLiteral("ProgressBar1"));
    double plainBest = 1e9;
    double engineBest = 1e9;
    double windowBest = 1e9;
    for (int round = 0; round < 3; ++round) {
        emptyFolder(out);
        plainBest =
            std::min(plainBest,
                     timed("plain", count, [&] { return plainLoopSeconds(program, inputs, out); }));
        emptyFolder(out);
        engineBest = std::min(engineBest, timed("engine", count, [&] {
                                  return engineLoopSeconds(program, inputs, out, bar);
                              }));
        emptyFolder(out);
        windowBest = std::min(windowBest,
                              timed("window", count, [&] { return startRemovingSeconds(window); }));
    }
    engine::RemoveDeployedTransformer();
    const double plainRate = count / plainBest;
    const double windowRate = count / windowBest;
    std::printf("files (1-4 KB):                  %d\n", count);
    std::printf("plain spawn loop:                %.0f files/s\n", plainRate);
    std::printf("RunAndWaitWithProgress loop:     %.0f files/s\n", count / engineBest);
    std::printf("Start Removing (batch window):   %.0f files/s\n", windowRate);
    std::printf("window / plain:                  %.1f %% (goal: at least 90 %%)\n",
                100.0 * windowRate / plainRate);
    std::printf(
        "closing message:                 %s\n",
        qPrintable(ui.messages.value(ui.messages.size() - 1).section(QLatin1Char('\r'), 0, 0)));
}

void listScale()
{
    constexpr int FilesPerFolder = 20;
    UnattendedUi ui;
    common::MemorySettingsStore settings;
    engine::QProcessRunner runner;
    batch::Form2 window(ui, settings, runner, QString());
    window.show();
    QApplication::processEvents();
    batch::FileList& list = window.fileList();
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

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    QTemporaryDir work;
    qputenv("TEMP", QFile::encodeName(work.filePath(QStringLiteral("temp"))));
    QDir().mkpath(work.filePath(QStringLiteral("temp")));
    throughput(work.path(), count);
    listScale();
    return 0;
}
