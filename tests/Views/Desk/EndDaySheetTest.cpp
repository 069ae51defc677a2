// The End Day review over a real store on a temporary cache: what it lists, deferring and filing
// (a row leaves only once its change was saved), its empty state and its default button.

#include "Views/Desk/EndDaySheet.h"

#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/StoreTasks.h"
#include "support/gui/Screenshots.h"
#include "support/gui/WindowActivation.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using Environment = CorrespondenceEnvironment;

const QUuid accountID = QUuid::fromString(QStringLiteral("{0B1A7A52-3C2D-4E5F-8A9B-0C1D2E3F4A5B}"));
const QTimeZone berlin("Europe/Berlin");

EmailMessage item(
    quint32 uid, Environment environment, WorkflowStatus status, std::optional<QString> workspace = {})
{
    EmailMessage message
        = fixtures::message(accountID, QStringLiteral("INBOX"), uid, QStringLiteral("Item %1").arg(uid),
            QStringLiteral("sender%1@example.com").arg(uid), 1'776'000'000 + uid);
    message.workflow.deskID = QStringLiteral("default");
    message.workflow.environment = environment;
    message.workflow.trayID = environment == Environment::reception
        ? std::nullopt
        : std::optional<QString>(QStringLiteral("invoice"));
    message.workflow.status = status;
    message.workflow.workspaceID = workspace;
    return message;
}

class EndDaySheetTest : public ::testing::Test {
protected:
    void seed(const QList<EmailMessage>& messages)
    {
        harness.database().saveAccount(fixtures::account(accountID));
        harness.database().upsertMessages(messages, Environment::reception);
        store.setDesks(harness.database().loadDesks());
        store.setTrays(harness.database().loadTrays(QStringLiteral("default")));
        store.setArchiveOnServerWhenFiling(false);
    }

    // A sheet whose clock reads `now` in Berlin, shown once its list is loaded.
    std::unique_ptr<EndDaySheet> open(QDateTime now = QDateTime(QDate(2026, 3, 23), QTime(23, 30), berlin))
    {
        auto sheet = std::make_unique<EndDaySheet>(
            store, nullptr, [now] { return now; }, berlin);
        QSignalSpy loaded(sheet.get(), &EndDaySheet::loaded);
        sheet->show();
        // The load may end before show() returns.
        EXPECT_TRUE(QTest::qWaitFor([&] { return loaded.size() == 1; }, 10'000));
        return sheet;
    }

    test::MailStoreHarness harness;
    MailStore& store = harness.store();
};

TEST_F(EndDaySheetTest, ListsTheDesksActionItemsUnderTheWorkspaceFilterAtMost500)
{
    QList<EmailMessage> messages;
    for (quint32 uid = 1; uid <= 502; ++uid)
        messages.append(item(uid, Environment::desk, WorkflowStatus::actionRequired,
            uid == 502 ? std::optional<QString>(QStringLiteral("work")) : std::nullopt));
    messages.append(item(600, Environment::desk, WorkflowStatus::waitingOn));
    messages.append(item(601, Environment::desk, WorkflowStatus::deferred));
    messages.append(item(602, Environment::reception, WorkflowStatus::actionRequired));
    messages.append(item(603, Environment::cabinet, WorkflowStatus::actionRequired));
    seed(messages);

    std::unique_ptr<EndDaySheet> sheet = open();
    EXPECT_EQ(sheet->page(), EndDaySheet::Page::list);
    ASSERT_EQ(sheet->actionItems().size(), 500);
    EXPECT_EQ(sheet->actionItems().first().subject, QStringLiteral("Item 502")) << "newest first";
    for (const EmailMessage& listed : sheet->actionItems())
        EXPECT_LT(listed.uid, 600u);

    store.setActiveWorkspaceFilterID(QStringLiteral("work"));
    sheet = open();
    ASSERT_EQ(sheet->actionItems().size(), 1);
    EXPECT_EQ(sheet->actionItems().first().subject, QStringLiteral("Item 502"));
}

TEST_F(EndDaySheetTest, DeferAndFileRemoveTheirRowsAndTheLastOneShowsTheEmptyState)
{
    seed({ item(1, Environment::desk, WorkflowStatus::actionRequired),
        item(2, Environment::desk, WorkflowStatus::actionRequired) });
    std::unique_ptr<EndDaySheet> sheet = open();
    ASSERT_EQ(sheet->actionItems().size(), 2);
    EXPECT_EQ(sheet->subtitle(),
        QStringLiteral("Defer or file remaining action items before finishing for the day."));
    test::saveScreenshot(*sheet, QStringLiteral("end-day-list"));

    // Monday 23:30 in Berlin defers to Tuesday 09:00.
    const EmailMessage first = sheet->actionItems().at(0);
    QSignalSpy handled(sheet.get(), &EndDaySheet::itemHandled);
    sheet->deferItemToTomorrow(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() == 1; }, 10'000));
    EXPECT_TRUE(handled.last().at(1).toBool());
    const std::optional<EmailMessage> deferred = harness.database().loadMessageDetail(first.id());
    EXPECT_EQ(deferred->workflow.status, WorkflowStatus::deferred);
    EXPECT_EQ(deferred->workflow.reminderDate, QDateTime(QDate(2026, 3, 24), QTime(9, 0), berlin).toUTC());
    ASSERT_EQ(sheet->actionItems().size(), 1);

    const EmailMessage second = sheet->actionItems().at(0);
    sheet->fileItem(second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() == 2; }, 10'000));
    EXPECT_EQ(harness.database().loadMessageDetail(second.id())->workflow.environment, Environment::cabinet);
    EXPECT_EQ(sheet->page(), EndDaySheet::Page::empty);
    EXPECT_EQ(sheet->subtitle(), QStringLiteral("Zero outstanding actions on your desk."));
    QApplication::processEvents();
    test::saveScreenshot(*sheet, QStringLiteral("end-day-empty"));
}

// With no desk item needing action, the review calls the day done only when Reception is empty too.
TEST_F(EndDaySheetTest, TheVerdictCountsMailWaitingInReception)
{
    seed({ item(1, Environment::desk, WorkflowStatus::waitingOn) });
    struct Row {
        const char* name;
        qint64 reception;
        const char* subtitle;
        const char* verdict;
    };
    const Row rows[] = {
        { "Reception empty", 0, "Zero outstanding actions on your desk.", "All Done" },
        { "one message unrouted", 1, "1 message in Reception still needs routing.",
            "Desk Clear, Reception Waiting" },
        { "many unrouted", 151, "151 messages in Reception still need routing.",
            "Desk Clear, Reception Waiting" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DeskDashboardSnapshot dashboard;
        dashboard.receptionCount = row.reception;
        store.setDashboard(dashboard);
        std::unique_ptr<EndDaySheet> sheet = open();
        EXPECT_EQ(sheet->page(), EndDaySheet::Page::empty);
        EXPECT_EQ(sheet->subtitle(), QString::fromUtf8(row.subtitle));
        EXPECT_EQ(sheet->findChild<QLabel*>(QStringLiteral("endDayVerdict"))->text(),
            QString::fromUtf8(row.verdict));
        EXPECT_EQ(sheet->goToReceptionButton().isVisible(), row.reception > 0);
        test::saveScreenshot(*sheet, QStringLiteral("end-day-verdict-%1").arg(row.reception));
    }
}

// A long review keeps its place: after "Tomorrow 9am" or "File" on a row in the middle, the list stays
// where it was and the keys move on to the row that took its place.
TEST_F(EndDaySheetTest, TheListKeepsItsPlaceWhenARowIsHandled)
{
    QList<EmailMessage> messages;
    for (quint32 uid = 1; uid <= 14; ++uid)
        messages.append(item(uid, Environment::desk, WorkflowStatus::actionRequired));
    seed(messages);
    std::unique_ptr<EndDaySheet> sheet = open();
    ASSERT_TRUE(test::activateWindow(*sheet));
    auto* scroller = sheet->findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    QScrollBar& bar = *scroller->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    bar.setValue(bar.maximum() / 2);
    QSignalSpy handled(sheet.get(), &EndDaySheet::itemHandled);
    const QString tomorrow
        = QStringLiteral("Tomorrow ") + SmartDateFormatter::shared().timeOfDay(QTime(9, 0));
    for (const QString& action : { tomorrow, QStringLiteral("File") }) {
        SCOPED_TRACE(action.toStdString());
        const int before = bar.value();
        // The first row whose buttons show in the middle of the view.
        QWidget* row = scroller->widget()->childAt(
            scroller->widget()->mapFrom(scroller->viewport(), scroller->viewport()->rect().center()));
        while (row && !row->objectName().startsWith(QStringLiteral("endDayRow:")))
            row = row->parentWidget();
        ASSERT_NE(row, nullptr);
        const QString handledID = row->objectName().mid(QStringLiteral("endDayRow:").size());
        QPushButton* button = nullptr;
        for (QPushButton* candidate : row->findChildren<QPushButton*>())
            if (candidate->text() == action)
                button = candidate;
        ASSERT_NE(button, nullptr);
        const qsizetype handledBefore = handled.size();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() == handledBefore + 1; }, 10'000));
        QApplication::processEvents();
        EXPECT_EQ(handled.last().at(0).toString(), handledID);
        EXPECT_EQ(bar.value(), before);
        auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->text(), action);
        EXPECT_TRUE(scroller->viewport()->rect().contains(
            focused->mapTo(scroller->viewport(), focused->rect().center())));
    }
    test::saveScreenshot(*sheet, QStringLiteral("end-day-long-list"));
}

// A deferral whose save fails keeps its row: the item still needs action.
TEST_F(EndDaySheetTest, AFailedSaveKeepsItsRow)
{
    seed({ item(1, Environment::desk, WorkflowStatus::actionRequired) });
    std::unique_ptr<EndDaySheet> sheet = open();
    ASSERT_EQ(sheet->actionItems().size(), 1);
    // The message leaves the cache under the sheet: its record can no longer be written.
    harness.database().clearFolderMessages(accountID, QStringLiteral("INBOX"));
    QSignalSpy handled(sheet.get(), &EndDaySheet::itemHandled);
    sheet->deferItemToTomorrow(sheet->actionItems().at(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled.size() == 1; }, 10'000));
    EXPECT_FALSE(handled.last().at(1).toBool());
    EXPECT_EQ(sheet->actionItems().size(), 1);
    EXPECT_EQ(sheet->page(), EndDaySheet::Page::list);
    EXPECT_TRUE(store.bannerError().has_value());
}

TEST_F(EndDaySheetTest, LoadingEmptyAndReturnPressesDone)
{
    seed({});
    auto sheet = std::make_unique<EndDaySheet>(store);
    EXPECT_EQ(sheet->page(), EndDaySheet::Page::loading);
    QSignalSpy loaded(sheet.get(), &EndDaySheet::loaded);
    sheet->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() == 1; }, 10'000));
    EXPECT_EQ(sheet->page(), EndDaySheet::Page::empty);
    EXPECT_FALSE(sheet->goToReceptionButton().isVisibleTo(sheet.get()));
    EXPECT_TRUE(sheet->doneButton().isDefault());
    QSignalSpy finished(sheet.get(), &QDialog::finished);
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.first().first().toInt(), QDialog::Accepted);
}

}  // namespace
}  // namespace kaplo
