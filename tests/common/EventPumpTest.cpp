/*
 * Checks that common::handlePendingEvents runs queued calls only when a QCoreApplication exists,
 * and never creates an application itself.
 */
#include "common/EventPump.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(EventPump, LeavesPostedEventsAloneWithoutAnApplication)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    bool ran = false;
    QObject receiver; // removes the event still posted to it when it ends
    QMetaObject::invokeMethod(
        &receiver, [&] { ran = true; }, Qt::QueuedConnection);
    common::handlePendingEvents();
    EXPECT_FALSE(ran);
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST(EventPump, RunsPendingEvents)
{
    int argc = 1;
    char name[] = "EventPumpTest";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    bool ran = false;
    QMetaObject::invokeMethod(
        &application, [&] { ran = true; }, Qt::QueuedConnection);
    EXPECT_FALSE(ran);
    // The queued lambda runs only during this pump, as the check just before it shows.
    common::handlePendingEvents();
    EXPECT_TRUE(ran);
}

} // namespace
