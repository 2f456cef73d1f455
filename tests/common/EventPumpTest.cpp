#include "common/EventPump.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(EventPump, WithoutAnApplicationReturnsAndCreatesNone)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    common::HandlePendingEvents();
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
    common::HandlePendingEvents();
    EXPECT_TRUE(ran);
}

} // namespace
