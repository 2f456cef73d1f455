/*
 * Checks RunAndWait and RunAndWaitWithProgress against a fake runner whose program ends after a
 * set number of polls, so the poll counts, the start call's arguments and the bar's values and
 * texts can be counted exactly. A failed start must give startFailureResult of its error number
 * without a single poll. The waits must keep handling events and must give up with StillActive
 * once the application quits.
 */
#include "engine/RunAndWait.h"

#include "tests/engine/fakes/FakeProcessRunner.h"
#include "tests/engine/fakes/FakeProgressBar.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

using engine::FakeProcessRunner;
using engine::FakeProgressBar;

namespace {

const QString Program = QStringLiteral("/tmp/quillstrip-0/DavadovuDiDuzid");
// The space and the quote in these paths check that the arguments reach the runner exactly as
// given.
const QStringList Files = {QStringLiteral("/in put.txt"), QStringLiteral("/out\"put.txt")};

qint32 runWithBar(FakeProcessRunner& runner, FakeProgressBar& bar, const QString& caption)
{
    return engine::RunAndWaitWithProgress(runner, Program, Files, 0, &bar, caption, 50, 4);
}

} // namespace

TEST(RunAndWait, StartsTheProgramWithItsArgumentsAndReturnsItsStatusWhenItEnds)
{
    FakeProcessRunner runner;
    runner.pollsUntilEnd = 3;
    runner.status = 7;
    EXPECT_EQ(engine::RunAndWait(runner, Program, Files, 0), 7);
    EXPECT_EQ(runner.startedProgram, Program);
    EXPECT_EQ(runner.startedArguments, Files);
    // The expected count is pollsUntilEnd plus one: 3 gives 4.
    EXPECT_EQ(runner.polls, 4);
}

TEST(RunAndWait, WindowStyleOmittedOrOutsideZeroToSixBecomesSix)
{
    struct Case
    {
        const char* name;
        std::optional<int> given;
        int used;
    };

    // Only 0 to 6 passes through unchanged; anything outside that range, and no value at all, is
    // started as 6.
    const Case cases[] = {
        {"omitted", std::nullopt, 6},
        {"hidden", 0, 0},
        {"below range", -1, 6},
        {"above range", 7, 6},
        {"top of range", 6, 6},
        {"inside range", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProcessRunner runner;
        engine::RunAndWait(runner, Program, Files, c.given);
        EXPECT_EQ(runner.startedWindowStyle, c.used);
    }
}

TEST(RunAndWait, StartFailureGivesTheNegativeErrorResultWithoutWaiting)
{
    FakeProcessRunner runner;
    runner.failStartWith = 53;
    FakeProgressBar bar;
    // -2147221451 is -2147221504 plus 53, and the bar's empty records show that nothing was shown
    // for a run that never started.
    EXPECT_EQ(runWithBar(runner, bar, QStringLiteral("Processing: a.txt")), -2147221451);
    EXPECT_EQ(runner.polls, 0);
    EXPECT_TRUE(bar.textsSet.isEmpty());
    EXPECT_TRUE(bar.valuesSet.empty());
}

TEST(RunAndWait, StartFailureResultAddsTheNumberTo0x80040000)
{
    EXPECT_EQ(engine::startFailureResult(0), -2147221504);
    EXPECT_EQ(engine::startFailureResult(53), -2147221504 + 53);
    EXPECT_EQ(engine::startFailureResult(70), -2147221504 + 70);
}

TEST(RunAndWaitWithProgress, ShortWaitLeavesTheBarAndRestoresTheCaption)
{
    FakeProcessRunner runner;
    // 49 polls stay below the 50 passed by runWithBar, so no value is set and the only text is the
    // caption put back at the end.
    runner.pollsUntilEnd = 49;
    FakeProgressBar bar;
    EXPECT_EQ(runWithBar(runner, bar, QStringLiteral("Processing: a.txt")), 0);
    EXPECT_TRUE(bar.valuesSet.empty());
    EXPECT_EQ(bar.textsSet, QStringList({QStringLiteral("Processing: a.txt")}));
}

TEST(RunAndWaitWithProgress, LongWaitCountsAndMovesTheBarThenRestoresTheCaption)
{
    FakeProcessRunner runner;
    runner.pollsUntilEnd = 360;
    FakeProgressBar bar;
    runWithBar(runner, bar, QString());
    EXPECT_EQ(bar.valuesSet, std::vector<int>({50, 52, 54}));
    // One text per poll from the 50th to the 360th, which is 311, plus the caption put back at the
    // end: 312 in all.
    EXPECT_EQ(bar.textsSet.size(), 360 - 49 + 1);
    // The last count shown before the caption returns is 310.
    EXPECT_EQ(bar.textsSet.at(bar.textsSet.size() - 2), QStringLiteral("Please wait.. 310"));
    EXPECT_EQ(bar.text(), QStringLiteral("Progress Bar"));
}

TEST(RunAndWaitWithProgress, WithoutABarWaitsLikeRunAndWait)
{
    FakeProcessRunner runner;
    runner.pollsUntilEnd = 60;
    runner.status = 2;
    EXPECT_EQ(engine::RunAndWaitWithProgress(
                  runner, Program, Files, 0, nullptr, QStringLiteral("x"), 0, 1),
              2);
    EXPECT_EQ(runner.polls, 61);
}

TEST(RunAndWait, HandlesEventsWhileWaiting)
{
    FakeProcessRunner runner;
    runner.pollsUntilEnd = 5;
    bool handled = false;
    // A zero timer can only fire if the wait runs the event loop between polls.
    QTimer::singleShot(0, [&handled] { handled = true; });
    engine::RunAndWait(runner, Program, Files, 0);
    EXPECT_TRUE(handled);
}

TEST(RunAndWait, GivesUpWithStillActiveWhenTheApplicationQuits)
{
    FakeProcessRunner runner;
    runner.pollsUntilEnd = std::numeric_limits<int>::max();
    qint32 result = 0;
    // The quit is queued from inside the running application loop, so it is handled during
    // RunAndWait's own wait, while the program has not ended.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        result = engine::RunAndWait(runner, Program, Files, 0);
    });
    QCoreApplication::exec();
    EXPECT_EQ(result, engine::StillActive);
}
