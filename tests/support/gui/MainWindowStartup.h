#pragma once

#include "State/MailStore.h"
#include "Views/Shell/MainMailWindow.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo::test {

// Shows the main window, waits for the start-up it runs, then closes the first-run welcome sheet.
// Call it under ASSERT_NO_FATAL_FAILURE.
inline void showAfterStartUp(MainMailWindow& window, MailStore& store)
{
    QSignalSpy startedUp(&window, &MainMailWindow::bootstrapFinished);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(startedUp.wait(60000));
    store.setShowWelcomeSheet(false);
}

}  // namespace kaplo::test
