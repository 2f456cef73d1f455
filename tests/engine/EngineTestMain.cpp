#include <QCoreApplication>

#include <gtest/gtest.h>

// Waits run local event loops and QProcess reports through events, so an application must exist.
int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
