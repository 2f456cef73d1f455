#include "app/TerminationSignals.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>

class TerminationSignalsTest : public QObject
{
    Q_OBJECT

private slots:

    // A handled signal ends the loop that runs; a loop run later, as the program's closing may run
    // one, is not ended again by that same old signal.
    void aSignalEndsTheRunningLoopOnce()
    {
        app::endOnTerminationSignals();
        ::raise(SIGTERM);
        QCOMPARE(QCoreApplication::exec(), 0);

        // Several passes of the loop before it ends by itself: each would hand the old signal on.
        int passesLeft = 5;
        std::function<void()> pass = [&] {
            if (--passesLeft == 0)
                QCoreApplication::exit(7);
            else
                QTimer::singleShot(0, pass);
        };
        QTimer::singleShot(0, pass);
        QCOMPARE(QCoreApplication::exec(), 7);
    }
};

QTEST_GUILESS_MAIN(TerminationSignalsTest)
#include "TerminationSignalsTest.moc"
