// Files per second of the engine's one-at-a-time way of running the transformer
// (RunAndWaitWithProgress, as the main window waits, through the system runner) beside a plain loop
// that spawns the same deployed transformer on the same files, the two taking turns file by file.
#include "bench/SmallTextFiles.h"
#include "engine/EmbeddedTransformer.h"
#include "engine/ProgressBar.h"
#include "engine/RunAndWait.h"
#include "engine/SystemProcessRunner.h"
#include "engine/TempFolder.h"
#include "engine/TransformerDeployment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Holds its value and text in memory and draws nothing, so the engine's way is timed without any
// painting.
class QuietBar : public engine::ProgressBar
{
public:
    int value() const override { return m_value; }

    void setValue(int value) override { m_value = value; }

    QString text() const override { return m_text; }

    void setText(const QString& text) override { m_text = text; }

private:
    int m_value = 0;
    QString m_text;
};

// Each way writes beside its input under its own suffix, such as "in0.txt.plain" and
// "in0.txt.engine", so neither overwrites the other's result.
QString outputFor(const QString& input, const char* method)
{
    return input + QLatin1Char('.') + QLatin1String(method);
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Seconds
{
    double plain = 0;
    double engine = 0;
};

// The two ways take turns file by file, so both meet the same load on a shared machine.
Seconds timeBothWays(const QString& program, const QStringList& inputs)
{
    engine::SystemProcessRunner runner;
    QuietBar bar;
    Seconds seconds;
    const auto count = static_cast<qint32>(inputs.size());
    for (qint32 i = 0; i < count; ++i) {
        const QString& input = inputs.at(i);
        // Only the spawn and the wait are counted in the plain time.
        auto start = Clock::now();
        bench::spawnAndWait(program, input, outputFor(input, "plain"));
        seconds.plain += secondsSince(start);

        // The engine's time also counts setting the bar before the run.
        start = Clock::now();
        // This is the percent of files done after this one. With 2,000 files, the first gives
        // 0.05, truncated to 0, and the last gives 100.
        bar.setValue(static_cast<int>(static_cast<double>(i + 1) / count * 100));
        bar.setText(QStringLiteral("Processing: ") + input);
        // The bar's current text and value are passed in exactly as they were just set.
        engine::RunAndWaitWithProgress(runner,
                                       program,
                                       {input, outputFor(input, "engine")},
                                       0,
                                       &bar,
                                       bar.text(),
                                       bar.value(),
                                       count);
        seconds.engine += secondsSince(start);
    }
    return seconds;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // A count that atoi reads as 0 or less, such as a non-number, becomes 1.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    QTemporaryDir work;
    // TEMP points inside the work folder, which QTemporaryDir removes when main returns.
    qputenv("TEMP", QFile::encodeName(work.filePath(QStringLiteral("temp"))));
    QDir().mkpath(work.filePath(QStringLiteral("temp")));
    const QStringList inputs = bench::makeSmallTextFiles(work.path(), count);
    // Both ways run this same deployed program, which is removed once timing ends.
    engine::deployTransformer(engine::embeddedTransformer());
    const QString program = engine::deployedTransformerPath();

    // With fewer than 100 files the warm-up covers all of them. Its outputs are overwritten by the
    // timed pass.
    timeBothWays(program, inputs.mid(0, 100)); // warm-up
    const Seconds seconds = timeBothWays(program, inputs);
    engine::removeDeployedTransformer();
    // Each rate divides the file count by that way's summed seconds.
    const double plainRate = count / seconds.plain;
    const double engineRate = count / seconds.engine;
    std::printf("files (1-4 KB):                    %d\n", count);
    std::printf("plain spawn loop:                  %.0f files/s\n", plainRate);
    std::printf("RunAndWaitWithProgress (runner):   %.0f files/s\n", engineRate);
    // A value above 100 % means the engine's way ran faster than the plain loop.
    std::printf("engine / plain:                    %.1f %%\n", 100.0 * engineRate / plainRate);
    return 0;
}
