/*
 * Checks the sentence that describeRunFailure builds from a run's status, the runner's start error
 * number and its standard error text, given the input and output paths. Each case plays the runner
 * with a fake, so only the status, the error number and the diagnostic change from case to case.
 */
#include "engine/RunFailure.h"

#include "tests/engine/fakes/FakeProcessRunner.h"

#include <gtest/gtest.h>

using engine::FakeProcessRunner;

TEST(RunFailure, SaysWhyARunLeftNoResult)
{
    struct Case
    {
        const char* name;
        qint32 status;
        int startError;
        QString diagnostic;
        QString expected;
    };

    // A diagnostic naming the input path is cut to its reason, and one naming the output path
    // becomes a cannot-write sentence; the trailing line break and the program-name prefix are
    // dropped.
    const Case cases[] = {
        {"not started", -2147221451, 53, {}, "The converter could not be started (error 53)."},
        {"not started, text of the failed start ignored",
         -2147221434,
         70,
         "Permission denied",
         "The converter could not be started (error 70)."},
        {"ended cleanly but wrote nothing", 0, 0, {}, "The converter produced no result."},
        {"input failed: the reason alone",
         1,
         0,
         "DavadovuDiDuzid: /in/a b.txt: Permission denied\n",
         "Permission denied"},
        {"output failed: the output named",
         1,
         0,
         "DavadovuDiDuzid: /out/a b.txt: No space left on device\n",
         "cannot write /out/a b.txt: No space left on device"},
        {"a diagnostic about neither file, without the program name",
         1,
         0,
         "DavadovuDiDuzid: out of memory",
         "out of memory"},
        {"some other program's words as they are", 1, 0, "Killed", "Killed"},
        {"failed silently", 2, 0, {}, "The converter ended with status 2."},
        {"ended by a signal", 137, 0, {}, "The converter ended with status 137."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProcessRunner runner;
        // Cases whose program started set 0 here.
        runner.failStartWith = c.startError;
        runner.diagnostic = c.diagnostic;
        EXPECT_EQ(
            engine::describeRunFailure(
                c.status, runner, QStringLiteral("/in/a b.txt"), QStringLiteral("/out/a b.txt")),
            c.expected);
    }
}
