#include "common/HandlerRunner.h"

#include "common/AppError.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedUiServices.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using namespace common;
using testsupport::ScriptedUiServices;

const QString Location = QStringLiteral("Quillstrip_Tool2021/08/31.Form1.PushButton2_Click");

class HandlerRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_ui.setFailureHandler(
            [](const QString& message) { ADD_FAILURE() << message.toStdString(); });
    }

    // What the error report shows for a failure at the line.
    static QString report(const QString& description, int line)
    {
        return description + QStringLiteral("\r\nin ") + Location + QStringLiteral(" at line ") +
               QString::number(line) +
               QStringLiteral(
                   "\r\rPlease email screenshot of this message to support@corvanta.example");
    }

    [[noreturn]] static void fail(const char* description)
    {
        throw AppError(AppError::FileNotFound, QString::fromLatin1(description));
    }

    ScriptedUiServices m_ui;
    QStringList m_ran;
};

TEST_F(HandlerRunnerTest, LocationJoinsProjectDateModuleAndProcedure)
{
    EXPECT_EQ(handlerLocation(QStringLiteral("Form1"), QStringLiteral("PushButton2_Click")),
              Location);
    EXPECT_EQ(handlerLocation(QStringLiteral("AddFolder"),
                              QStringLiteral("GetSubDirectories2016"),
                              QStringLiteral("Brenmoor")),
              QStringLiteral("Brenmoor2021/08/31.AddFolder.GetSubDirectories2016"));
}

TEST_F(HandlerRunnerTest, ReportNamesTheErrorTheHandlerItsLineAndTheSupportAddress)
{
    EXPECT_EQ(
        errorReportText(QStringLiteral("File not found"), Location, 110),
        QStringLiteral("File not found\r\nin Quillstrip_Tool2021/08/31.Form1.PushButton2_Click "
                       "at line 110\r\rPlease email screenshot of this message to "
                       "support@corvanta.example"));
}

TEST_F(HandlerRunnerTest, StepsRunInOrder)
{
    runHandler(m_ui,
               Location,
               {
                   {100, [&] { m_ran << QStringLiteral("100"); }},
                   {102, [&] { m_ran << QStringLiteral("102"); }},
                   {104, [&] { m_ran << QStringLiteral("104"); }},
               });
    EXPECT_EQ(m_ran,
              QStringList({QStringLiteral("100"), QStringLiteral("102"), QStringLiteral("104")}));
    EXPECT_TRUE(m_ui.calls().isEmpty());
}

TEST_F(HandlerRunnerTest, FailingStepIsReportedWithItsLineAndTheNextStepRuns)
{
    m_ui.answerMessageBox();
    runHandler(m_ui,
               Location,
               {
                   {100, [&] { m_ran << QStringLiteral("100"); }},
                   {102,
                    [&] {
                        fail("File not found");
                        m_ran << QStringLiteral("after the failure");
                    }},
                   {104, [&] { m_ran << QStringLiteral("104"); }},
               });
    EXPECT_EQ(m_ran, QStringList({QStringLiteral("100"), QStringLiteral("104")}));
    ASSERT_EQ(m_ui.calls().size(), 1);
    const testsupport::UiCall& call = m_ui.calls().first();
    EXPECT_EQ(call.method, QStringLiteral("messageBox"));
    EXPECT_EQ(call.arguments,
              QStringList({report(QStringLiteral("File not found"), 102),
                           QStringLiteral("Application Error"),
                           QStringLiteral("Warning"),
                           QStringLiteral("Ok")}));
}

TEST_F(HandlerRunnerTest, EveryFailingStepGetsItsOwnReport)
{
    m_ui.answerMessageBox().answerMessageBox();
    runHandler(m_ui,
               Location,
               {
                   {110, [&] { fail("Printer error"); }},
                   {112, [&] { fail("Printer error"); }},
                   {114, [&] { m_ran << QStringLiteral("114"); }},
               });
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList({report(QStringLiteral("Printer error"), 110),
                           report(QStringLiteral("Printer error"), 112)}));
    EXPECT_EQ(m_ran, QStringList({QStringLiteral("114")}));
}

TEST_F(HandlerRunnerTest, AnyStandardExceptionIsReportedWithItsText)
{
    m_ui.answerMessageBox().answerMessageBox();
    runHandler(m_ui,
               Location,
               {
                   {100, [] { throw std::runtime_error("Out of memory"); }},
                   {102, [] { throw 42; }},
               });
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList({report(QStringLiteral("Out of memory"), 100),
                           report(QStringLiteral("Unexpected error"), 102)}));
}

TEST_F(HandlerRunnerTest, SameLineForSeveralPartsReportsEachPart)
{
    m_ui.answerMessageBox();
    runHandler(m_ui,
               Location,
               {
                   {128, [&] { m_ran << QStringLiteral("caption"); }},
                   {128, [&] { fail("Invalid picture"); }},
                   {128, [&] { m_ran << QStringLiteral("title"); }},
               });
    EXPECT_EQ(m_ui.messageTexts(), QStringList({report(QStringLiteral("Invalid picture"), 128)}));
    EXPECT_EQ(m_ran, QStringList({QStringLiteral("caption"), QStringLiteral("title")}));
}

TEST_F(HandlerRunnerTest, IfThenRunsTheBlockItsTestChooses)
{
    for (const bool condition : {true, false}) {
        SCOPED_TRACE(condition);
        m_ran.clear();
        runHandler(m_ui,
                   Location,
                   {
                       ifThen(104,
                              [&] { return condition; },
                              {
                                  {106, [&] { m_ran << QStringLiteral("106"); }},
                              },
                              {
                                  {140, [&] { m_ran << QStringLiteral("140"); }},
                              }),
                       {142, [&] { m_ran << QStringLiteral("142"); }},
                   });
        EXPECT_EQ(m_ran,
                  QStringList({condition ? QStringLiteral("106") : QStringLiteral("140"),
                               QStringLiteral("142")}));
    }
}

TEST_F(HandlerRunnerTest, FailingConditionEntersTheBlockItGuards)
{
    m_ui.answerMessageBox();
    runHandler(m_ui,
               Location,
               {
                   ifThen(122,
                          [&]() -> bool { fail("Bad file name or number"); },
                          {
                              {124, [&] { m_ran << QStringLiteral("124"); }},
                          },
                          {
                              {134, [&] { m_ran << QStringLiteral("else"); }},
                          }),
                   {136, [&] { m_ran << QStringLiteral("136"); }},
               });
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList({report(QStringLiteral("Bad file name or number"), 122)}));
    EXPECT_EQ(m_ran, QStringList({QStringLiteral("124"), QStringLiteral("136")}));
}

TEST_F(HandlerRunnerTest, NestedBlocksReportTheirOwnLines)
{
    m_ui.answerMessageBox();
    runHandler(m_ui,
               Location,
               {
                   ifThen(122,
                          [] { return true; },
                          {
                              {124, [&] { m_ran << QStringLiteral("124"); }},
                              ifThen(128,
                                     [] { return true; },
                                     {
                                         {130, [&] { fail("Input past end of file"); }},
                                         {132, [&] { m_ran << QStringLiteral("132"); }},
                                     }),
                          }),
                   {134, [&] { m_ran << QStringLiteral("134"); }},
               });
    EXPECT_EQ(m_ui.messageTexts(),
              QStringList({report(QStringLiteral("Input past end of file"), 130)}));
    EXPECT_EQ(m_ran,
              QStringList({QStringLiteral("124"), QStringLiteral("132"), QStringLiteral("134")}));
}

TEST_F(HandlerRunnerTest, ExitHandlerEndsTheHandlerWithoutAReport)
{
    const QString fileName;
    runHandler(m_ui,
               Location,
               {
                   {104, [&] { m_ran << QStringLiteral("104"); }},
                   {106,
                    [&] {
                        if (fileName.isEmpty())
                            exitHandler();
                    }},
                   {108, [&] { m_ran << QStringLiteral("108"); }},
               });
    EXPECT_EQ(m_ran, QStringList({QStringLiteral("104")}));
    EXPECT_TRUE(m_ui.calls().isEmpty());
}

TEST_F(HandlerRunnerTest, ExitHandlerInsideABlockEndsTheWholeHandler)
{
    runHandler(m_ui,
               Location,
               {
                   ifThen(104,
                          [] { return true; },
                          {
                              {106, [] { exitHandler(); }},
                              {108, [&] { m_ran << QStringLiteral("108"); }},
                          }),
                   {110, [&] { m_ran << QStringLiteral("110"); }},
               });
    EXPECT_TRUE(m_ran.isEmpty());
}

TEST_F(HandlerRunnerTest, FailingSingleLineTestGoesOnWithTheNextLine)
{
    m_ui.answerMessageBox();
    auto answerIsEmpty = [&]() -> bool { fail("Type mismatch"); };
    runHandler(m_ui,
               Location,
               {
                   {102,
                    [&] {
                        if (answerIsEmpty())
                            exitHandler();
                    }},
                   {104, [&] { m_ran << QStringLiteral("104"); }},
               });
    EXPECT_EQ(m_ui.messageTexts(), QStringList({report(QStringLiteral("Type mismatch"), 102)}));
    EXPECT_EQ(m_ran, QStringList({QStringLiteral("104")}));
}

TEST_F(HandlerRunnerTest, LoopBodyRunsItsNumberedStepsOnEachPass)
{
    m_ui.answerMessageBox();
    const QStringList parts = {
        QStringLiteral("C:\\"), QStringLiteral("a.txt"), QStringLiteral("b.txt")};
    QStringList list;
    HandlerRunner run(m_ui, Location);
    run({
        {124,
         [&] {
             for (qsizetype k = 1; k < parts.size(); ++k) {
                 QString path;
                 run({
                     {136, [&] { path = parts[0] + QStringLiteral("\\") + parts[k]; }},
                     {138,
                      [&] {
                          if (k == 1)
                              fail("Bad file name");
                      }},
                     {140, [&] { list << path; }},
                 });
             }
         }},
        {144, [&] { m_ran << QStringLiteral("144"); }},
    });
    EXPECT_EQ(m_ui.messageTexts(), QStringList({report(QStringLiteral("Bad file name"), 138)}));
    EXPECT_EQ(list, QStringList({QStringLiteral("C:\\\\a.txt"), QStringLiteral("C:\\\\b.txt")}));
    EXPECT_EQ(m_ran, QStringList({QStringLiteral("144")}));
}

TEST_F(HandlerRunnerTest, ExitHandlerInsideALoopBodyEndsTheWholeHandler)
{
    HandlerRunner run(m_ui, Location);
    run({
        {124,
         [&] {
             for (int k = 1; k <= 3; ++k)
                 run({{136, [&] {
                           m_ran << QString::number(k);
                           if (k == 2)
                               exitHandler();
                       }}});
         }},
        {144, [&] { m_ran << QStringLiteral("144"); }},
    });
    EXPECT_EQ(m_ran, QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    // The runner can be used again afterwards.
    run({{100, [&] { m_ran << QStringLiteral("again"); }}});
    EXPECT_EQ(m_ran.last(), QStringLiteral("again"));
}

TEST_F(HandlerRunnerTest, AnotherHandlerRunningInsideAStepIsSeparate)
{
    // Events handled while a step waits may run another command to its end.
    runHandler(m_ui,
               Location,
               {
                   {124,
                    [&] {
                        runHandler(m_ui,
                                   Location,
                                   {
                                       {100, [] { exitHandler(); }},
                                       {102, [&] { m_ran << QStringLiteral("inner 102"); }},
                                   });
                        m_ran << QStringLiteral("back in 124");
                    }},
                   {126, [&] { m_ran << QStringLiteral("126"); }},
               });
    EXPECT_EQ(m_ran, QStringList({QStringLiteral("back in 124"), QStringLiteral("126")}));
}

} // namespace
