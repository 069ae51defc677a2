// The settings window's frame: its six tabs in order, keyboard moves between them and closes it, and
// it is empty without a store.

#include "Views/Settings/SettingsView.h"

#include "Views/Settings/SettingsTestSupport.h"
#include "support/MailStoreHarness.h"
#include "support/gui/Screenshots.h"
#include "support/gui/WindowActivation.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(SettingsViewTest, ShowsTheSixTabsInOrderWithTheirAmpersandsLiteral)
{
    test::MailStoreHarness harness;
    SettingsWindow window(&harness.store());
    QTabWidget* tabs = window.tabs();
    ASSERT_NE(tabs, nullptr);
    QStringList titles;
    for (int index = 0; index < tabs->count(); ++index)
        titles.append(tabs->tabText(index));
    // A doubled "&" is drawn as one, and marks no shortcut letter.
    EXPECT_EQ(titles,
        QStringList({ QStringLiteral("Accounts"), QStringLiteral("Desks && Team"),
            QStringLiteral("Workspaces && Trays"), QStringLiteral("Signatures"), QStringLiteral("Rules"),
            QStringLiteral("Reading && Alerts") }));
    for (int index = 0; index < tabs->count(); ++index)
        EXPECT_FALSE(tabs->tabIcon(index).isNull()) << index;
    // It opens at least as large as before it could be resized, and may be made smaller.
    EXPECT_EQ(window.width(), 820);
    EXPECT_GE(window.height(), 590);
    EXPECT_LT(window.minimumSizeHint().height(), 590);
    test::saveScreenshot(window, QStringLiteral("settings-frame"));
}

// German titles run longer: the window is never so narrow that a tab hides behind the scroll arrows.
TEST(SettingsViewTest, InGermanEveryTabTitleShowsWholeFromTheMinimumSizeUp)
{
    test::GermanTexts german;
    ASSERT_TRUE(german.loaded());
    test::MailStoreHarness harness;
    SettingsWindow window(&harness.store());
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QTabBar& bar = *window.tabs()->tabBar();
    EXPECT_EQ(bar.tabText(2), QStringLiteral("Arbeitsbereiche && Ablagen"));
    for (const QSize size : { window.size(), window.minimumSizeHint() }) {
        window.resize(size);
        QApplication::processEvents();
        EXPECT_GE(bar.tabRect(0).left(), 0) << size.width();
        EXPECT_LE(bar.tabRect(bar.count() - 1).right(), bar.width()) << size.width();
        test::saveScreenshot(window, QStringLiteral("settings-german-%1").arg(size.width()));
    }
}

TEST(SettingsViewTest, CtrlTabWalksThroughEveryTabAndCtrlWClosesAndDeletesTheWindow)
{
    test::MailStoreHarness harness;
    QPointer<SettingsWindow> window = new SettingsWindow(&harness.store());
    window->show();
    ASSERT_TRUE(test::activateWindow(*window));
    QTabWidget* tabs = window->tabs();
    tabs->tabBar()->setFocus();
    for (int step = 1; step <= 6; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(tabs->currentIndex(), step % 6) << step;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
}

// A sheet the settings ask of the main window comes up over the main window; once it has closed, the
// settings window is in front again, not hidden behind the main window.
TEST(SettingsViewTest, TheSettingsWindowComesBackToTheFrontAfterASheetItAskedFor)
{
    test::MailStoreHarness harness;
    QWidget mainWindow;
    mainWindow.resize(900, 700);
    mainWindow.show();
    ASSERT_TRUE(test::activateWindow(mainWindow));
    QDialog sheet(&mainWindow);
    SettingsServices services;
    services.raiseMainWindow = [&] {
        mainWindow.raise();
        mainWindow.activateWindow();
        sheet.show();
        sheet.activateWindow();
    };
    SettingsWindow settings(&harness.store(), std::move(services));
    settings.setAttribute(Qt::WA_DeleteOnClose, false);
    QTabWidget& tabs = *settings.tabs();
    tabs.setCurrentIndex(2);
    settings.show();
    ASSERT_TRUE(test::activateWindow(settings));

    QPushButton* addWorkspace = nullptr;
    for (QPushButton* button : tabs.currentWidget()->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Add Workspace") || button->accessibleName() == "Add Workspace")
            addWorkspace = button;
    ASSERT_NE(addWorkspace, nullptr);
    QTest::mouseClick(addWorkspace, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    sheet.reject();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &settings; }, 5000));
}

TEST(SettingsViewTest, IsEmptyWithoutAStore)
{
    SettingsWindow window(nullptr);
    EXPECT_EQ(window.tabs(), nullptr);
    EXPECT_TRUE(window.findChildren<QTabWidget*>().isEmpty());
}

}  // namespace
}  // namespace kaplo
