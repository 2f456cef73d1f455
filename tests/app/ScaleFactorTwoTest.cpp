// Both windows on a 1280x1024 screen at a scale factor of 2, where the screen's free area (640x512
// in Qt's units) is smaller than the main window's design.
#include "app/ProgramWindows.h"
#include "common/MemorySettingsStore.h"
#include "tests/engine/fakes/FakeProcessRunner.h"
#include "tests/support/ScriptedUiServices.h"
#include "ui/batch/Form2.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

class ScaleFactorTwoTest : public QObject
{
    Q_OBJECT

    testsupport::ScriptedUiServices m_ui;
    // Shared by both slots, like the runners and the application folder.
    common::MemorySettingsStore m_settings;
    engine::FakeProcessRunner m_runner;
    engine::FakeProcessRunner m_batchRunner;
    QTemporaryDir m_appFolder;

private slots:

    void screenIsTheLargeScaleOne()
    {
        // 1280x1024 at a scale factor of 2 gives 640x512 in Qt's units; main sets both before the
        // application exists.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 640, 512));
    }

    void windowFitsTheScreenAndScrollsToItsLastRow_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QString>("lastRow");
        // The object name of each window's last row, which must be reachable by scrolling.
        QTest::addRow("main window") << false << "PushButton5";
        QTest::addRow("batch window") << true << "PushButton2";
    }

    void windowFitsTheScreenAndScrollsToItsLastRow()
    {
        QFETCH(bool, batch);
        QFETCH(QString, lastRow);
        app::ProgramWindows windows(m_ui, m_settings, m_runner, m_batchRunner, m_appFolder.path());
        windows.form1().show();
        // The batch window is reached through the main window's button, as a user would open it.
        if (batch)
            windows.form1().PushButton10->click();
        QWidget* window = batch ? static_cast<QWidget*>(windows.form2()) : &windows.form1();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        // On failure the message gives the frame's size and place.
        QVERIFY2(room.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1x%2 at %3,%4")
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())));
        // Room left above for a title bar at least one line of text high.
        QVERIFY(window->frameGeometry().height() + window->fontMetrics().height() <= room.height());

        // The design sits in a scroll area named DesignScroller, which is what lets a window
        // larger than the screen still fit it.
        auto* scroller = window->findChild<QScrollArea*>(QStringLiteral("DesignScroller"));
        QVERIFY(scroller != nullptr);
        auto* last = window->findChild<QWidget*>(lastRow);
        QVERIFY(last != nullptr);
        // Tab reaches the last row and the area shows it.
        last->setFocus(Qt::TabFocusReason);
        // Zero margins ask only that the widget itself be brought into view.
        scroller->ensureWidgetVisible(last, 0, 0);
        const QRect shown(last->mapTo(window, QPoint(0, 0)), last->size());
        // The last row, in the window's own coordinates, must lie inside the window once scrolled.
        QVERIFY(window->rect().contains(shown));
    }
};

int main(int argc, char** argv)
{
    QTemporaryDir folder;
    const QString screens = folder.filePath(QStringLiteral("screens.json"));
    QFile config(screens);
    // A write returning a negative count is a failure, so the test ends with status 1 before any
    // application exists.
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 1280, )"
                     R"("height": 1024, "logicalDpi": 96, "dpr": 1}]})") < 0)
        return 1;
    config.close();
    // Set before QApplication is built, since the platform and the scale factor are read when it
    // starts.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    qputenv("QT_SCALE_FACTOR", "2");
    // A main of its own rather than QTEST_MAIN, so the screen file and the variables are in place
    // before the application reads them.
    QApplication app(argc, argv);
    ScaleFactorTwoTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScaleFactorTwoTest.moc"
