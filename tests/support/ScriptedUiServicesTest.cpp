/*
 * Tests ScriptedUiServices, which answers UI calls from a queue of answers scripted in advance,
 * logs every call with its arguments as text, and reports misuse through a failure handler. The
 * fixture gathers those failure messages into a list, so each test can count and read them. The
 * remaining tests cover pointer state kept per window, clipboard calls made to fail by count, a
 * printer that can be switched off, and custom pointer files checked for a readable picture.
 */
#include "tests/support/ScriptedUiServices.h"

#include "common/AppError.h"
#include "common/PathHelpers.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace common;
using testsupport::ScriptedUiServices;

class ScriptedUiServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Gathers each failure message so tests can count and inspect them; SetUp runs before
        // every test body, so the handler is in place before the first call.
        m_ui.setFailureHandler([this](const QString& message) { m_failures << message; });
    }

    ScriptedUiServices m_ui;
    QStringList m_failures;
};

TEST_F(ScriptedUiServicesTest, AnswersComeFromTheScriptInOrder)
{
    // Each answer method returns the object itself, so a script is chained; answers are queued in
    // this order, each call takes the front one, and std::nullopt scripts an input box that gives
    // no text.
    m_ui.answerMessageBox(MessageAnswer::Yes)
        .answerInputBox(QStringLiteral("txt"))
        .answerPickFolder(QStringLiteral("/data"))
        .answerOpenFileDialog({QStringLiteral("/a.txt"), QStringLiteral("/b.txt")})
        .answerSaveFileDialog(QStringLiteral("/out.txt"))
        .answerInputBox(std::nullopt);
    EXPECT_EQ(m_ui.messageBox(QStringLiteral("Open?"), MessageButtons::YesNo), MessageAnswer::Yes);
    EXPECT_EQ(m_ui.inputBox(QStringLiteral("Extension?")), QStringLiteral("txt"));
    EXPECT_EQ(m_ui.pickFolder(nullptr, QStringLiteral("Please select folder:"), QString()),
              QStringLiteral("/data"));
    EXPECT_EQ(m_ui.openFileDialog({}),
              QStringList({QStringLiteral("/a.txt"), QStringLiteral("/b.txt")}));
    EXPECT_EQ(m_ui.saveFileDialog({}), QStringLiteral("/out.txt"));
    EXPECT_EQ(m_ui.inputBox(QStringLiteral("Extension?")), std::nullopt);
    // All six scripted answers were taken, so none is left over.
    EXPECT_EQ(m_ui.remainingAnswers(), 0);
    EXPECT_TRUE(m_failures.isEmpty());
}

TEST_F(ScriptedUiServicesTest, UnscriptedCallFailsAtOnce)
{
    // With nothing scripted, a call reports a failure and still returns a default: Ok for a
    // message box, std::nullopt for an input box.
    EXPECT_EQ(m_ui.messageBox(QStringLiteral("Done.")), MessageAnswer::Ok);
    EXPECT_EQ(m_ui.inputBox(QStringLiteral("Extension?")), std::nullopt);
    ASSERT_EQ(m_failures.size(), 2);
    // The first failure names the call with its quoted text and says that nothing was scripted.
    EXPECT_TRUE(m_failures[0].contains(QStringLiteral("messageBox(\"Done.\")")))
        << m_failures[0].toStdString();
    EXPECT_TRUE(m_failures[0].contains(QStringLiteral("nothing")));
}

TEST_F(ScriptedUiServicesTest, AnswerOfAnotherKindFailsAndStaysScripted)
{
    m_ui.answerPickFolder(QStringLiteral("/data"));
    // The front answer is for pickFolder, so the message box fails and returns No, and the answer
    // stays queued.
    EXPECT_EQ(m_ui.messageBox(QStringLiteral("Open?"), common::MessageButtons::YesNo),
              MessageAnswer::No);
    ASSERT_EQ(m_failures.size(), 1);
    EXPECT_TRUE(m_failures[0].contains(QStringLiteral("pickFolder")));
    EXPECT_EQ(m_ui.remainingAnswers(), 1);
}

TEST_F(ScriptedUiServicesTest, LogRecordsWhatWasShown)
{
    // The logged arguments of a message box include the application title, so it is set first.
    SetApplicationTitle();
    FileDialogRequest request;
    request.title = QStringLiteral("Save");
    request.filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|");
    // Flags are logged as hexadecimal text, as the second call's arguments show.
    request.flags = 0x280201;
    m_ui.answerMessageBox().answerSaveFileDialog(QString());
    m_ui.messageBox(QStringLiteral("Done."));
    m_ui.saveFileDialog(request);
    m_ui.setPointer(nullptr, Pointer::Busy);
    m_ui.openUrl(QUrl(QStringLiteral("https://corvanta.example/")));
    // Every call is logged, whether or not it takes a scripted answer: two dialogs plus setPointer
    // and openUrl make four.
    ASSERT_EQ(m_ui.calls().size(), 4);
    // A message box logs its text, the application title, and two more settings by name, here None
    // and Ok.
    EXPECT_EQ(m_ui.calls()[0].arguments,
              QStringList({QStringLiteral("Done."),
                           QStringLiteral("Quillstrip"),
                           QStringLiteral("None"),
                           QStringLiteral("Ok")}));
    EXPECT_EQ(m_ui.calls()[1].arguments,
              QStringList(
                  {QStringLiteral("Save"), request.filter, QStringLiteral("0x280201"), QString()}));
    EXPECT_EQ(m_ui.callsTo(QStringLiteral("setPointer")).first().arguments,
              QStringList({QStringLiteral("Busy")}));
    EXPECT_EQ(m_ui.callsTo(QStringLiteral("openUrl")).first().arguments,
              QStringList({QStringLiteral("https://corvanta.example/")}));
    // messageTexts holds only message box texts, not the save dialog's title.
    EXPECT_EQ(m_ui.messageTexts(), QStringList({QStringLiteral("Done.")}));
}

TEST_F(ScriptedUiServicesTest, PointerIsKeptPerWindow)
{
    QObject first;
    QObject second;
    // Pointer state is kept per window object, so setting one window leaves the other as it was.
    m_ui.setPointer(&first, Pointer::Busy);
    m_ui.setPointer(&second, Pointer::Custom);
    EXPECT_EQ(m_ui.pointer(&first), Pointer::Busy);
    EXPECT_EQ(m_ui.pointer(&second), Pointer::Custom);
    m_ui.setPointer(&first, Pointer::Default);
    EXPECT_EQ(m_ui.pointer(&first), Pointer::Default);
}

TEST_F(ScriptedUiServicesTest, ClipboardCanBeHeldByAnotherProgram)
{
    // The next two clipboard calls throw AppError, whatever kind they are; the third works again.
    m_ui.failClipboardCalls(2);
    EXPECT_THROW(m_ui.clearClipboard(), AppError);
    EXPECT_THROW(m_ui.setClipboardText(QStringLiteral("a")), AppError);
    m_ui.setClipboardText(QStringLiteral("b"));
    EXPECT_EQ(m_ui.clipboardText(), QStringLiteral("b"));
    m_ui.clearClipboard();
    EXPECT_EQ(m_ui.clipboardText(), QString());
}

TEST_F(ScriptedUiServicesTest, PrinterCanBeMissing)
{
    // Printed text collects into one document, each printText adding its text and a newline, until
    // endPrintDocument closes it.
    m_ui.printText(QStringLiteral("line"));
    m_ui.endPrintDocument();
    EXPECT_EQ(m_ui.printedDocuments(), QStringList({QStringLiteral("line\n")}));
    // With the printer off, both printText and endPrintDocument throw, printText with
    // PrinterError.
    m_ui.setPrinterAvailable(false);
    try {
        m_ui.printText(QStringLiteral("line"));
        FAIL() << "printed without a printer";
    } catch (const AppError& error) {
        EXPECT_EQ(error.number(), AppError::PrinterError);
    }
    EXPECT_THROW(m_ui.endPrintDocument(), AppError);
}

TEST_F(ScriptedUiServicesTest, CustomPointerNeedsAReadablePicture)
{
    QTemporaryDir dir;
    const QString cursor = dir.filePath(QStringLiteral("HAND-M.CUR"));
    const QString text = dir.filePath(QStringLiteral("not-a-picture.cur"));
    {
        QFile file(cursor);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Six bytes that loadCustomPointer accepts without throwing; the file written below holds
        // plain text that it rejects.
        file.write(QByteArray("\0\0\2\0\1\0", 6));
    }
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("hello");
    }
    QObject window;
    m_ui.loadCustomPointer(&window, cursor);
    // Returns the number of the AppError a load throws, or 0 when the load succeeds.
    const auto numberOf = [&](const QString& path) {
        try {
            m_ui.loadCustomPointer(&window, path);
        } catch (const AppError& error) {
            return error.number();
        }
        return 0;
    };
    EXPECT_EQ(numberOf(text), AppError::InvalidPicture);
    // A path that does not exist gives FileNotFound rather than InvalidPicture.
    EXPECT_EQ(numberOf(dir.filePath(QStringLiteral("missing.cur"))), AppError::FileNotFound);
}

} // namespace
