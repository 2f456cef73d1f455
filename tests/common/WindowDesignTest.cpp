#include "common/WindowDesign.h"

#include "tests/support/ScriptedUiServices.h"

#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

using common::Pointer;

namespace {

// A move at `point` of `receiver`, as Qt delivers it to a widget that tracks the mouse.
void moveMouse(QWidget* receiver, QPoint point)
{
    QMouseEvent move(QEvent::MouseMove,
                     QPointF(point),
                     receiver->mapToGlobal(QPointF(point)),
                     Qt::NoButton,
                     Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(receiver, &move);
}

} // namespace

class WindowDesignTest : public QObject
{
    Q_OBJECT

private slots:

    void fixedWindowIsWhiteWithoutAMaximizeBox()
    {
        QWidget window;
        common::designFixedWindow(window, QSize(536, 484));
        QCOMPARE(window.size(), QSize(536, 484));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(window.font().bold());
    }

    // The control under the pointer decides, whichever watched widget received the move.
    void handOverAButtonDefaultElsewhereNeverWhileBusy()
    {
        testsupport::ScriptedUiServices ui;
        QWidget window;
        window.resize(300, 200);
        auto* frame = new QGroupBox(&window);
        frame->setGeometry(0, 100, 300, 100);
        auto* button = new QPushButton(&window);
        button->setGeometry(10, 10, 100, 30);
        bool busy = false;
        auto* hover = new common::HoverPointer(window, ui, [&busy] { return busy; });
        for (QWidget* surface :
             {&window, static_cast<QWidget*>(frame), static_cast<QWidget*>(button)})
            hover->watch(surface);

        moveMouse(button, {5, 5});
        QCOMPARE(ui.pointer(&window), Pointer::Custom);
        moveMouse(frame, {5, 5});
        QCOMPARE(ui.pointer(&window), Pointer::Default);
        moveMouse(&window, {15, 15}); // over the button, passed on to the window
        QCOMPARE(ui.pointer(&window), Pointer::Custom);
        moveMouse(&window, {200, 50});
        QCOMPARE(ui.pointer(&window), Pointer::Default);

        // The flag decides, not the pointer a command happens to show.
        busy = true;
        moveMouse(button, {5, 5});
        QCOMPARE(ui.pointer(&window), Pointer::Default);
        ui.setPointer(&window, Pointer::Busy);
        moveMouse(&window, {200, 50});
        QCOMPARE(ui.pointer(&window), Pointer::Busy);
    }
};

QTEST_MAIN(WindowDesignTest)
#include "WindowDesignTest.moc"
