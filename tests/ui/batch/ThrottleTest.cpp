/*
 * Tests the Throttle that runs a callback at once on a first request, then merges the requests
 * made within its interval into one later run. flush() runs a waiting request immediately, and
 * only when one is waiting.
 */
#include "ui/batch/Throttle.h"

#include <QTest>

using batchwin::Throttle;

class ThrottleTest : public QObject
{
    Q_OBJECT

private slots:
    void runsAtOnceThenOncePerInterval();
    void flushRunsAWaitingRequestOnly();
};

void ThrottleTest::runsAtOnceThenOncePerInterval()
{
    int runs = 0;
    Throttle throttle(std::chrono::milliseconds(20), [&] { ++runs; });
    throttle.request();
    QCOMPARE(runs, 1);
    throttle.request();
    throttle.request();
    QCOMPARE(runs, 1);
    // The requests made meanwhile run once, when the interval is over.
    QTRY_COMPARE(runs, 2);
}

void ThrottleTest::flushRunsAWaitingRequestOnly()
{
    int runs = 0;
    // The one-hour interval keeps the timer from ever firing during the test, so every run after
    // the first comes from flush().
    Throttle throttle(std::chrono::hours(1), [&] { ++runs; });
    throttle.flush();
    QCOMPARE(runs, 0);
    throttle.request();
    throttle.request();
    throttle.flush();
    QCOMPARE(runs, 2);
    throttle.flush();
    QCOMPARE(runs, 2);
}

QTEST_GUILESS_MAIN(ThrottleTest)
#include "ThrottleTest.moc"
