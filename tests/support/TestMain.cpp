#include <QCoreApplication>

#include <gtest/gtest.h>

// Every test program gets a QCoreApplication so that Qt's network and event-loop helpers work;
// test discovery (--gtest_list_tests) runs without one.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
