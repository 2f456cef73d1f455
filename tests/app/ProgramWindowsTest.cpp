#include "app/ProgramWindows.h"

#include "common/MemorySettingsStore.h"
#include "tests/engine/fakes/FakeProcessRunner.h"
#include "tests/support/ScriptedUiServices.h"
#include "ui/batch/Form2.h"
#include "ui/main/TextBox.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class ProgramWindowsTest : public QObject
{
    Q_OBJECT

    testsupport::ScriptedUiServices m_ui;
    common::MemorySettingsStore m_settings;
    engine::FakeProcessRunner m_runner;
    engine::FakeProcessRunner m_batchRunner;
    QTemporaryDir m_appFolder;

private slots:

    void batchWindowIsCreatedOnceAndKeptWhileHidden()
    {
        app::ProgramWindows windows(m_ui, m_settings, m_runner, m_batchRunner, m_appFolder.path());
        mainwin::Form1& form1 = windows.form1();
        form1.show();
        form1.Text1->setText(QStringLiteral("kept input"));
        QVERIFY(!windows.form2());

        form1.PushButton10->click();
        batch::Form2* form2 = windows.form2();
        QVERIFY(form2);
        QVERIFY(form2->isVisible());
        QVERIFY(form1.isHidden());

        form2->findChild<QPushButton*>(QStringLiteral("PushButton3"))->click(); // "< Back"
        QVERIFY(form1.isVisible());
        QVERIFY(form2->isHidden());
        QCOMPARE(form1.Text1->text(), QStringLiteral("kept input"));

        form1.PushButton10->click();
        QCOMPARE(windows.form2(), form2);
    }

    void closingEitherWindowEndsTheProgram_data()
    {
        QTest::addColumn<bool>("closeBatchWindow");
        QTest::addRow("main window") << false;
        QTest::addRow("batch window") << true;
    }

    void closingEitherWindowEndsTheProgram()
    {
        QFETCH(bool, closeBatchWindow);
        app::ProgramWindows windows(m_ui, m_settings, m_runner, m_batchRunner, m_appFolder.path());
        windows.form1().show();
        windows.showBatchWindow();
        QWidget* closing = closeBatchWindow ? static_cast<QWidget*>(windows.form2())
                                            : static_cast<QWidget*>(&windows.form1());
        QTimer::singleShot(0, closing, &QWidget::close);
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

QTEST_MAIN(ProgramWindowsTest)
#include "ProgramWindowsTest.moc"
