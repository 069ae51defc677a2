#include "Views/Reader/MailContentProxy.h"
#include "support/gui/GuiProcess.h"

#include <QApplication>

#include <gtest/gtest.h>

// Test programs of the web engine views: the web engine is set up before the application object.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    kaplo::test::prepareForWebEngine();
    QApplication app(argc, argv);
    kaplo::startMailContentProxy();
    return RUN_ALL_TESTS();
}
