/*
 * Tests the handler runner, which runs a list of steps, each tagged with a line number, in order
 * and keeps going when one fails. A failure raised in a step, or in the test of an ifThen block,
 * becomes one warning message box through the UI services. That box names the description, the
 * handler's location and the failing line; the rest of that step is skipped and the next step
 * runs. exitHandler silently ends the whole handler, even from nested blocks or a nested call on
 * the same runner object, but it does not end a separate runHandler call. ScriptedUiServices
 * records each UI call and gives the answers queued with answerMessageBox.
 */
#include "common/HandlerRunner.h"

#include "common/AppError.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedUiServices.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace common;
using testsupport::ScriptedUiServices;

const QString Location = QStringLiteral("Quillstrip_Tool2021/08/31.Module.Procedure");

class HandlerRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Whatever message the scripted UI services pass to this handler is recorded as a test
        // failure.
        m_ui.setFailureHandler(
            [](const QString& message) { ADD_FAILURE() << message.toStdString(); });
    }

    // The error report for a failure at the line, as the user reads it.
    static QString report(const QString& description, int line)
    {
        // The expected report is the description, CRLF, the location and line, then two carriage
        // returns before the closing request.
        return description +
               QStringLiteral("\r\nin Quillstrip_Tool2021/08/31.Module.Procedure at line ") +
               QString::number(line) +
               QStringLiteral(
                   "\r\rPlease email screenshot of this message to support@corvanta.example");
    }

    [[noreturn]] static void fail(const char* description)
    {
        // The error number is irrelevant here because only the description appears in the report.
        throw AppError(AppError::FileNotFound, QString::fromLatin1(description));
    }

    // A step that only records that it ran.
    Step step(int line)
    {
        // The step appends its own line to m_ran, so the list shows which steps ran and in what
        // order.
        return {line, [this, line] { m_ran << line; }};
    }

    ScriptedUiServices m_ui;
    QList<int> m_ran;
};

TEST_F(HandlerRunnerTest, LocationJoinsProjectDateModuleAndProcedure)
{
    EXPECT_EQ(handlerLocation(QStringLiteral("Module"), QStringLiteral("Procedure")), Location);
    // A third argument replaces the default name at the front of the location; the module and
    // procedure joined by dots stay.
    EXPECT_EQ(handlerLocation(
                  QStringLiteral("Module"), QStringLiteral("Procedure"), QStringLiteral("Other")),
              QStringLiteral("Other2021/08/31.Module.Procedure"));
}

TEST_F(HandlerRunnerTest, ReportHoldsDescriptionLocationLineAndTheSupportAddress)
{
    EXPECT_EQ(errorReportText(QStringLiteral("Step failed"), Location, 110),
              QStringLiteral("Step failed\r\nin Quillstrip_Tool2021/08/31.Module.Procedure at "
                             "line 110\r\rPlease email screenshot of this message to "
                             "support@corvanta.example"));
}

TEST_F(HandlerRunnerTest, StepsRunInOrderWithoutAReport)
{
    // Without failures the runner makes no UI call at all.
    runHandler(m_ui, Location, {step(10), step(20), step(30)});
    EXPECT_EQ(m_ran, QList<int>({10, 20, 30}));
    EXPECT_TRUE(m_ui.calls().isEmpty());
}

TEST_F(HandlerRunnerTest, FailingStepIsReportedWithItsLineAndTheNextStepRuns)
{
    m_ui.answerMessageBox();
    runHandler(m_ui,
               Location,
               {
                   step(10),
                   {20,
                    [&] {
                        // The throw ends the step here, so 21 is never recorded.
                        fail("Step failed");
                        m_ran << 21;
                    }},
                   step(30),
               });
    EXPECT_EQ(m_ran, QList<int>({10, 30}));
    ASSERT_EQ(m_ui.calls().size(), 1);
    const testsupport::UiCall& call = m_ui.calls().first();
    EXPECT_EQ(call.method, QStringLiteral("messageBox"));
    EXPECT_EQ(call.arguments,
              QStringList({report(QStringLiteral("Step failed"), 20),
                           QStringLiteral("Application Error"),
                           QStringLiteral("Warning"),
                           QStringLiteral("Ok")}));
}

TEST_F(HandlerRunnerTest, EveryFailingStepGetsItsOwnReport)
{
    // One queued answer is needed for each expected message box, since two steps fail.
    m_ui.answerMessageBox().answerMessageBox();
    runHandler(m_ui,
               Location,
               {
                   {10, [] { fail("First failure"); }},
                   {20, [] { fail("Second failure"); }},
                   step(30),
               });
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList({report(QStringLiteral("First failure"), 10),
                           report(QStringLiteral("Second failure"), 20)}));
    // Neither failing step records anything after its throw, and step 30 still runs.
    EXPECT_EQ(m_ran, QList<int>({30}));
}

TEST_F(HandlerRunnerTest, StandardExceptionsGiveTheirTextAndOthersUnexpectedError)
{
    m_ui.answerMessageBox().answerMessageBox();
    runHandler(m_ui,
               Location,
               {
                   {10, [] { throw std::runtime_error("Out of memory"); }},
                   {20, [] { throw 42; }},
               });
    // A std::exception contributes its what() text; anything else, such as a thrown int, gives
    // "Unexpected error".
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList({report(QStringLiteral("Out of memory"), 10),
                           report(QStringLiteral("Unexpected error"), 20)}));
}

TEST_F(HandlerRunnerTest, StepsSharingALineAreEachReportedUnderIt)
{
    m_ui.answerMessageBox();
    runHandler(m_ui,
               Location,
               {
                   {50, [&] { m_ran << 1; }},
                   {50, [] { fail("Step failed"); }},
                   {50, [&] { m_ran << 3; }},
               });
    EXPECT_EQ(m_ui.messageTexts(), QStringList({report(QStringLiteral("Step failed"), 50)}));
    EXPECT_EQ(m_ran, QList<int>({1, 3}));
}

TEST_F(HandlerRunnerTest, IfThenRunsTheBlockItsTestChooses)
{
    const struct
    {
        const char* name;
        bool condition;
        Steps elseSteps;
        QList<int> ran;
    } cases[] = {
        {"true", true, {step(40)}, {20, 50}},
        {"false", false, {step(40)}, {40, 50}},
        {"false without else", false, {}, {50}},
    };

    // Each pass clears m_ran; a true test runs the then-block (20), a false one runs the
    // else-block (40) or nothing when none is given, and step 50 follows in every case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_ran.clear();
        runHandler(m_ui,
                   Location,
                   {
                       ifThen(
                           10, [&] { return c.condition; }, {step(20)}, c.elseSteps),
                       step(50),
                   });
        EXPECT_EQ(m_ran, c.ran);
    }
    EXPECT_TRUE(m_ui.calls().isEmpty());
}

TEST_F(HandlerRunnerTest, FailingTestIsReportedAndCountsAsPassed)
{
    m_ui.answerMessageBox();
    runHandler(m_ui,
               Location,
               {
                   ifThen(10, []() -> bool { fail("Test failed"); }, {step(20)}, {step(40)}),
                   step(50),
               });
    EXPECT_EQ(m_ui.messageTexts(), QStringList({report(QStringLiteral("Test failed"), 10)}));
    EXPECT_EQ(m_ran, QList<int>({20, 50}));
}

TEST_F(HandlerRunnerTest, NestedBlocksReportTheirOwnLinesAndGoOn)
{
    m_ui.answerMessageBox();
    runHandler(m_ui,
               Location,
               {
                   ifThen(10,
                          [] { return true; },
                          {
                              step(20),
                              ifThen(30,
                                     [] { return true; },
                                     {
                                         {40, [] { fail("Step failed"); }},
                                         step(50),
                                     }),
                          }),
                   step(60),
               });
    EXPECT_EQ(m_ui.messageTexts(), QStringList({report(QStringLiteral("Step failed"), 40)}));
    EXPECT_EQ(m_ran, QList<int>({20, 50, 60}));
}

TEST_F(HandlerRunnerTest, ExitHandlerEndsTheHandlerWithoutAReport)
{
    // exitHandler ends the handler silently, so step 30 never runs.
    runHandler(m_ui, Location, {step(10), {20, [] { exitHandler(); }}, step(30)});
    EXPECT_EQ(m_ran, QList<int>({10}));
    EXPECT_TRUE(m_ui.calls().isEmpty());
}

TEST_F(HandlerRunnerTest, ExitHandlerInsideABlockEndsTheWholeHandler)
{
    runHandler(m_ui,
               Location,
               {
                   ifThen(10, [] { return true; }, {{20, [] { exitHandler(); }}, step(30)}),
                   step(40),
               });
    // Leaving from inside the block skips both the rest of the block (30) and the step after the
    // block (40).
    EXPECT_TRUE(m_ran.isEmpty());
    EXPECT_TRUE(m_ui.calls().isEmpty());
}

// A test written inside a step (a one-line "if") is part of that step: its failure is the step's.
TEST_F(HandlerRunnerTest, FailingTestInsideAStepSkipsTheRestOfThatStepOnly)
{
    m_ui.answerMessageBox();
    auto failingTest = []() -> bool { fail("Test failed"); };
    runHandler(m_ui,
               Location,
               {
                   {10,
                    [&] {
                        if (failingTest()) {
                            exitHandler();
                        }
                    }},
                   step(20),
               });
    EXPECT_EQ(m_ui.messageTexts(), QStringList({report(QStringLiteral("Test failed"), 10)}));
    // The raising call ends step 10 before exitHandler is reached, so the handler goes on to step
    // 20.
    EXPECT_EQ(m_ran, QList<int>({20}));
}

TEST_F(HandlerRunnerTest, LoopBodyRunsItsNumberedStepsOnEachPass)
{
    m_ui.answerMessageBox();
    // One runner object runs the outer list and, from inside step 10, an inner list on each loop
    // pass; the inner runs report failures under their own lines.
    HandlerRunner run(m_ui, Location);
    run({
        {10,
         [&] {
             for (int pass = 1; pass <= 2; ++pass) {
                 run({
                     {20,
                      [&] {
                          if (pass == 1) {
                              fail("Step failed");
                          }
                          m_ran << 20 + pass;
                      }},
                     {30, [&] { m_ran << 30 + pass; }},
                 });
             }
         }},
        step(40),
    });
    EXPECT_EQ(m_ui.messageTexts(), QStringList({report(QStringLiteral("Step failed"), 20)}));
    // Trace: pass 1 fails at 20 before recording 21 and is reported, then 30 records 31; pass 2
    // records 22 and 32; then outer step 40 runs, giving 31, 22, 32, 40.
    EXPECT_EQ(m_ran, QList<int>({31, 22, 32, 40}));
}

TEST_F(HandlerRunnerTest, ExitHandlerInsideALoopBodyEndsTheWholeHandler)
{
    HandlerRunner run(m_ui, Location);
    run({
        {10,
         [&] {
             for (int pass = 1; pass <= 3; ++pass) {
                 run({{20, [&] {
                           m_ran << pass;
                           if (pass == 2) {
                               exitHandler();
                           }
                       }}});
             }
         }},
        step(30),
    });
    // Pass 1 records 1; pass 2 records 2 and then exits, which also ends the outer run, so pass 3
    // and step 30 never run.
    EXPECT_EQ(m_ran, QList<int>({1, 2}));
    // The runner can be used again afterwards.
    run({step(40)});
    EXPECT_EQ(m_ran, QList<int>({1, 2, 40}));
}

TEST_F(HandlerRunnerTest, AnotherHandlerRunningInsideAStepIsSeparate)
{
    // Events handled while a step waits may run another command to its end.
    runHandler(m_ui,
               Location,
               {
                   {10,
                    [&] {
                        // This inner runHandler is its own run: its exitHandler ends only it,
                        // skipping 110, and control returns to the outer step, which records 11.
                        runHandler(m_ui, Location, {{100, [] { exitHandler(); }}, step(110)});
                        m_ran << 11;
                    }},
                   step(20),
               });
    EXPECT_EQ(m_ran, QList<int>({11, 20}));
}

} // namespace
