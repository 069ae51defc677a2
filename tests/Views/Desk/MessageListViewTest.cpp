// The message list column against a real store on a temporary cache: the selection made by clicks and
// keys and what it does to the store, placeholders, the "Load Older Mail" row, and the header with its
// filters.

#include "Views/Desk/MessageListView.h"

#include "Storage/MailDatabase.h"
#include "Views/Desk/AnimatedDeskTrayIcon.h"
#include "Views/Desk/CorrespondenceRow.h"
#include "Views/Desk/FilterCapsules.h"
#include "Views/Desk/MessageListHeader.h"
#include "Views/Desk/MessageListModel.h"
#include "Views/Look/DynamicStateSymbolIcon.h"
#include "Views/Look/SmartDateFormatter.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/StoreTasks.h"
#include "support/gui/Screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using Environment = CorrespondenceEnvironment;

const QUuid accountID = QUuid::fromString(QStringLiteral("{0B1A7A52-3C2D-4E5F-8A9B-0C1D2E3F4A5B}"));
const QDateTime now = QDateTime(QDate(2026, 4, 15), QTime(15, 0), Qt::UTC);

const SmartDateFormatter& dates()
{
    static const SmartDateFormatter formatter(
        QLocale(QStringLiteral("en_GB")), QTimeZone(QByteArrayLiteral("UTC")), [] { return now; });
    return formatter;
}

struct Placement {
    const char* subject;
    const char* sender;
    Environment environment;
    std::optional<QString> trayID {};
    WorkflowStatus status = WorkflowStatus::actionRequired;
    std::optional<QString> workspaceID {};
    CorrespondenceVisibility visibility = CorrespondenceVisibility::privateOnly;
};

// Newest first in the list: the last placement is the top row of its destination.
const QList<Placement> placements = {
    { "Quarterly invoice reminder", "Billing Office", Environment::reception },
    { "Lunch on Friday?", "Dana Moss", Environment::reception },
    { "Ticket #4411 escalated", "Support Desk", Environment::reception },
    { "Contract draft v3", "Lena Ortiz", Environment::desk, "in_tray" },
    { "Invoice 42 payment", "Acme Ltd", Environment::desk, "invoice", WorkflowStatus::waitingOn, "work",
        CorrespondenceVisibility::sharedOnDesk },
    { "Invoice 43 approval", "Acme Ltd", Environment::desk, "invoice", WorkflowStatus::actionRequired,
        "personal" },
    { "Filed note", "Paul Kim", Environment::cabinet, "in_tray" },
};

EmailMessage placed(const Placement& placement, quint32 uid)
{
    EmailMessage message
        = fixtures::message(accountID, QStringLiteral("INBOX"), uid, QString::fromUtf8(placement.subject),
            QStringLiteral("sender%1@example.com").arg(uid), now.toSecsSinceEpoch() - 86'400 * 3 + uid * 600);
    message.from = { EmailAddress::make(
        QString::fromUtf8(placement.sender), QStringLiteral("sender%1@example.com").arg(uid)) };
    message.isRead = uid % 2 == 0;
    CorrespondenceWorkflow& workflow = message.workflow;
    workflow.deskID = QStringLiteral("default");
    workflow.environment = placement.environment;
    workflow.trayID = placement.trayID;
    workflow.status = placement.status;
    workflow.workspaceID = placement.workspaceID;
    workflow.visibility = placement.visibility;
    return message;
}

// The list over the harness's store with the messages above in its cache. The store knows no account,
// so that opening a message reads nothing from a server.
class MessageListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QList<EmailMessage> messages;
        for (qsizetype index = 0; index < placements.size(); ++index)
            messages.append(placed(placements.at(index), static_cast<quint32>(index + 1)));
        harness.database().saveAccount(fixtures::account(accountID));
        harness.database().upsertMessages(messages, Environment::reception);
        store.setDesks(harness.database().loadDesks());
        store.setTrays(harness.database().loadTrays(QStringLiteral("default")));
        store.setWorkspaces(harness.database().loadWorkspaces());
        view.resize(380, 640);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    void navigate(const SidebarDestination& destination)
    {
        store.navigate(destination);
        reload();
    }

    void reload()
    {
        QApplication::processEvents();
        ASSERT_TRUE(test::runToEnd(store.reloadActiveView()));
        QApplication::processEvents();
    }

    QString rowID(int row) const { return view.model().content(row).messageID; }

    QPoint rowCentre(int row) const { return view.list().visualRect(view.model().index(row)).center(); }

    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(view.list().viewport(), Qt::LeftButton, modifiers, rowCentre(row));
        QApplication::processEvents();
    }

    // As the desktop delivers it: the press and release, and the context menu event on the press.
    void rightClick(int row)
    {
        QWidget* viewport = view.list().viewport();
        QTest::mousePress(viewport, Qt::RightButton, {}, rowCentre(row));
        QContextMenuEvent menu(
            QContextMenuEvent::Mouse, rowCentre(row), viewport->mapToGlobal(rowCentre(row)));
        QApplication::sendEvent(viewport, &menu);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, rowCentre(row));
        QApplication::processEvents();
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&view.list(), key, modifiers);
        QApplication::processEvents();
    }

    // The selected rows, as the store has them.
    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (int row = 0; row < view.model().messageCount(); ++row)
            if (store.selectedMessageIDs().contains(rowID(row)))
                rows.append(row);
        return rows;
    }

    template <typename Button = QAbstractButton> Button* button(QWidget* within, const QString& text) const
    {
        if (!within)
            return nullptr;
        for (Button* candidate : within->findChildren<Button*>())
            if (candidate->text() == text && candidate->isVisibleTo(&view))
                return candidate;
        return nullptr;
    }

    test::MailStoreHarness harness;
    MailStore& store = harness.store();
    MessageListView view { store, dates() };
};

TEST_F(MessageListViewTest, ClicksSelectExtendAndToggleByTheFocusRule)
{
    navigate(SidebarDestination::reception());
    ASSERT_EQ(view.model().messageCount(), 3);

    click(0);
    EXPECT_EQ(selectedRows(), (QList<int> { 0 }));
    EXPECT_EQ(store.selectedMessageID(), rowID(0));
    ASSERT_TRUE(store.selectedMessageDetail());
    EXPECT_EQ(store.selectedMessageDetail()->id(), rowID(0));

    // Extending keeps the focused message and the reader.
    click(2, Qt::ShiftModifier);
    EXPECT_EQ(selectedRows(), (QList<int> { 0, 1, 2 }));
    EXPECT_EQ(store.selectedMessageID(), rowID(0));
    test::saveScreenshot(view, QStringLiteral("message-list-multiple-selection"));

    // Taking the focused row out focuses the first selected row in list order.
    click(0, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(), (QList<int> { 1, 2 }));
    EXPECT_EQ(store.selectedMessageID(), rowID(1));
    EXPECT_EQ(store.selectedMessageDetail()->id(), rowID(1));

    // A right press asks for that row's menu and leaves the selection alone.
    QSignalSpy menus(&view.list(), &QWidget::customContextMenuRequested);
    rightClick(0);
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(view.list().indexAt(menus.first().first().toPoint()).row(), 0);
    EXPECT_EQ(selectedRows(), (QList<int> { 1, 2 }));
    EXPECT_EQ(store.selectedMessageID(), rowID(1));

    // A reload keeps the selection and writes nothing back, also after rows that passed through empty.
    QSignalSpy selectionWrites(&store, &MailStore::selectedMessageIDsChanged);
    reload();
    store.setMessages({});
    QApplication::processEvents();
    reload();
    EXPECT_EQ(selectionWrites.size(), 0);
    EXPECT_EQ(view.list().selectionModel()->selectedIndexes().size(), 2);

    // Clearing the selection empties the focus and the reader.
    click(1, Qt::ControlModifier);
    click(2, Qt::ControlModifier);
    EXPECT_TRUE(store.selectedMessageIDs().isEmpty());
    EXPECT_EQ(store.selectedMessageID(), std::nullopt);
    EXPECT_EQ(store.selectedMessageDetail(), std::nullopt);
}

TEST_F(MessageListViewTest, KeysSelectAsClicksDoAndOpenTheRowMenu)
{
    navigate(SidebarDestination::reception());
    view.list().setFocus();
    key(Qt::Key_Home);
    EXPECT_EQ(selectedRows(), (QList<int> { 0 }));
    key(Qt::Key_Down);
    EXPECT_EQ(store.selectedMessageID(), rowID(1));
    EXPECT_EQ(selectedRows(), (QList<int> { 1 }));
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selectedRows(), (QList<int> { 1, 2 }));
    EXPECT_EQ(store.selectedMessageID(), rowID(1));
    key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(), (QList<int> { 1 }));
    key(Qt::Key_Home);
    EXPECT_EQ(selectedRows(), (QList<int> { 0 }));
    key(Qt::Key_End);
    EXPECT_EQ(selectedRows(), (QList<int> { 2 }));
    key(Qt::Key_PageUp);
    EXPECT_EQ(selectedRows(), (QList<int> { 0 }));

    QSignalSpy menus(&view.list(), &QWidget::customContextMenuRequested);
    key(Qt::Key_Menu);
    key(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(view.list().indexAt(menus.last().first().toPoint()).row(), 0);
    EXPECT_EQ(selectedRows(), (QList<int> { 0 }));
}

// The list stays where the user put it, over a mailbox of real size: at its top it stays there and
// shows new mail; End and the arrows scroll with the selection; scrolled down, the focused row keeps
// its place while new mail comes in above it.
TEST_F(MessageListViewTest, TheListStaysWhereTheUserPutIt)
{
    const auto arrive = [&](quint32 firstUID, quint32 count) {
        QList<EmailMessage> mail;
        for (quint32 uid = firstUID; uid < firstUID + count; ++uid) {
            mail.append(fixtures::message(accountID, QStringLiteral("INBOX"), uid,
                QStringLiteral("Arrival %1").arg(uid), QStringLiteral("news@example.com"),
                now.toSecsSinceEpoch() - 86'400 + uid * 60));
        }
        harness.database().upsertMessages(mail, Environment::reception);
        reload();
    };
    CorrespondenceListView& list = view.list();
    const auto laidOut = [&] {
        return QTest::qWaitFor(
            [&] { return list.visualRect(view.model().index(view.model().messageCount() - 1)).isValid(); },
            5000);
    };
    const auto inView
        = [&](int row) { return list.viewport()->rect().contains(list.visualRect(view.model().index(row))); };
    arrive(100, 140);
    navigate(SidebarDestination::reception());
    ASSERT_TRUE(laidOut());
    QScrollBar& bar = *list.verticalScrollBar();
    ASSERT_EQ(bar.value(), 0);

    arrive(300, 3);
    ASSERT_TRUE(laidOut());
    EXPECT_EQ(bar.value(), 0) << "at its top the list stays there";
    EXPECT_EQ(view.model().content(0).subject, QStringLiteral("Arrival 302")) << "and shows the new mail";

    list.setFocus();
    key(Qt::Key_Home);
    key(Qt::Key_End);
    ASSERT_TRUE(laidOut());
    const int last = view.model().messageCount() - 1;
    EXPECT_EQ(selectedRows(), (QList<int> { last }));
    EXPECT_TRUE(inView(last)) << "End shows the last message";
    for (int step = 0; step < 25; ++step)
        key(Qt::Key_Up);
    EXPECT_TRUE(inView(list.currentIndex().row())) << "the arrows scroll with the selection";

    bar.setValue(bar.maximum() / 2);
    QApplication::processEvents();
    const int row = list.indexAt(list.viewport()->rect().center()).row();
    ASSERT_GE(row, 0);
    const QString clicked = rowID(row);
    click(row);
    ASSERT_TRUE(laidOut());
    ASSERT_TRUE(view.model().row(clicked));
    const int top = list.visualRect(view.model().index(*view.model().row(clicked))).top();
    EXPECT_TRUE(inView(*view.model().row(clicked))) << "the clicked row stays in view";

    arrive(400, 5);
    ASSERT_TRUE(laidOut());
    const int moved = *view.model().row(clicked);
    EXPECT_TRUE(inView(moved)) << "new mail above leaves the focused row in view";
    EXPECT_NEAR(list.visualRect(view.model().index(moved)).top(), top, 2) << "and in its place";
    test::saveScreenshot(view, QStringLiteral("message-list-keeps-its-place"));
}

TEST_F(MessageListViewTest, TheStoresSelectionIsShownWhenItMovesOn)
{
    navigate(SidebarDestination::reception());
    store.selectMessage(rowID(2));
    QApplication::processEvents();
    const QModelIndexList shown = view.list().selectionModel()->selectedIndexes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().row(), 2);
    EXPECT_EQ(view.list().currentIndex().row(), 2);
    EXPECT_EQ(selectedRows(), (QList<int> { 2 }));
}

// A press on the suggested tray moves the message there and selects nothing.
TEST_F(MessageListViewTest, ThePressOnASuggestionMovesTheItemAndSelectsNothing)
{
    navigate(SidebarDestination::reception());
    const int row = 2;
    const CorrespondenceRowContent content = view.model().content(row);
    ASSERT_EQ(content.subject, QStringLiteral("Quarterly invoice reminder"));
    ASSERT_NE(content.suggestion(), nullptr);
    const QRect rowRect = view.list().visualRect(view.model().index(row));
    const auto* delegate = qobject_cast<CorrespondenceRowDelegate*>(view.list().itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QRect badge = delegate->suggestionRect(content, rowRect);
    ASSERT_FALSE(badge.isEmpty());

    // The press never selects its row (the move itself may open the next one once it is saved).
    bool pressedRowSelected = false;
    const QMetaObject::Connection watch = QObject::connect(
        &store, &MailStore::selectedMessageIDsChanged, &view, [&] {
            pressedRowSelected = pressedRowSelected || store.selectedMessageIDs().contains(content.messageID);
        });
    QTest::mouseClick(view.list().viewport(), Qt::LeftButton, {}, badge.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.model().messageCount() == 2; }, 5000));
    const std::optional<EmailMessage> moved = harness.database().loadMessageDetail(content.messageID);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->workflow.environment, Environment::desk);
    EXPECT_EQ(moved->workflow.trayID, QStringLiteral("invoice"));
    EXPECT_FALSE(pressedRowSelected);
    QObject::disconnect(watch);
}

struct PlaceholderCase {
    const char* name;
    std::function<void(MailStore&)> setUp;
    SidebarDestination destination;
    MessageListView::Content expected;
    QString search {};
};

TEST_F(MessageListViewTest, PlaceholdersByAccountsSearchAndDestination)
{
    const IMAPAccount account = fixtures::account(accountID);
    const auto withAccount = [account](MailStore& store) { store.setAccounts({ account }); };
    const PlaceholderCase cases[] = {
        { "no account, nothing listed", {}, SidebarDestination::reception(),
            MessageListView::Content::noAccount, "nothing matches" },
        { "no account, but mail listed", {}, SidebarDestination::reception(),
            MessageListView::Content::list },
        { "a search without results", withAccount, SidebarDestination::reception(),
            MessageListView::Content::searchEmpty, "zzzz" },
        { "a clear Reception",
            [account](MailStore& store) {
                store.setAccounts({ account });
                store.setActiveVisibilityFilter(CorrespondenceVisibility::sharedOnDesk);
            },
            SidebarDestination::reception(), MessageListView::Content::reception },
        { "a cabinet tray filter that matches nothing",
            [account](MailStore& store) {
                store.setAccounts({ account });
                store.setActiveCabinetTrayFilterID(QStringLiteral("ticket"));
            },
            SidebarDestination::filingCabinet(), MessageListView::Content::cabinet },
        { "an empty tray", withAccount, SidebarDestination::tray(QStringLiteral("holiday")),
            MessageListView::Content::upToDate },
    };
    for (const PlaceholderCase& row : cases) {
        SCOPED_TRACE(row.name);
        store.setAccounts({});
        store.setActiveVisibilityFilter(std::nullopt);
        store.setActiveCabinetTrayFilterID(std::nullopt);
        store.setSearchText(row.search);
        navigate(row.destination);
        if (row.setUp)
            row.setUp(store);
        reload();
        EXPECT_EQ(view.content(), row.expected);
        EXPECT_TRUE(view.contentPage()->isVisible());
        test::saveScreenshot(
            view, QStringLiteral("message-list-placeholder-%1").arg(static_cast<int>(row.expected)));
    }
    store.setSearchText(QStringLiteral("zzzz"));
    reload();
    EXPECT_NE(button<QLabel>(view.contentPage(), QStringLiteral("No Results for \u201Czzzz\u201D")), nullptr);
}

TEST_F(MessageListViewTest, ClearFiltersOnlyForStatusOrWorkspaceFiltersAndKeepsVisibility)
{
    store.setAccounts({ fixtures::account(accountID) });
    navigate(SidebarDestination::tray(QStringLiteral("invoice")));
    store.setActiveResponsibilityFilter(ResponsibilityScope::sharedWithMe);
    reload();
    ASSERT_EQ(view.content(), MessageListView::Content::upToDate);
    EXPECT_EQ(button(view.contentPage(), QStringLiteral("Clear Filters")), nullptr);

    store.setActiveTrayStatusFilter(WorkflowStatus::deferred);
    store.setActiveVisibilityFilter(CorrespondenceVisibility::sharedOnDesk);
    reload();
    QAbstractButton* clear = button(view.contentPage(), QStringLiteral("Clear Filters"));
    ASSERT_NE(clear, nullptr);
    test::saveScreenshot(view, QStringLiteral("message-list-up-to-date-with-filters"));
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(store.activeTrayStatusFilter(), std::nullopt);
    EXPECT_EQ(store.activeWorkspaceFilterID(), std::nullopt);
    EXPECT_EQ(store.activeResponsibilityFilter(), ResponsibilityScope::unassigned);
    EXPECT_EQ(store.activeVisibilityFilter(), CorrespondenceVisibility::sharedOnDesk);
}

TEST_F(MessageListViewTest, LoadOlderMailInReceptionWithOlderMailAndSearchOnServerUnderASearch)
{
    const auto loadOlderControl = [&]() -> QWidget* {
        if (!view.model().showsLoadOlderRow())
            return nullptr;
        return view.list().indexWidget(view.model().index(view.model().messageCount()));
    };
    store.setHasOlderInInbox(true);
    navigate(SidebarDestination::reception());
    ASSERT_NE(loadOlderControl(), nullptr);
    EXPECT_NE(loadOlderControl()->findChild<QPushButton*>(QStringLiteral("loadOlderMail")), nullptr);
    test::saveScreenshot(view, QStringLiteral("message-list-load-older"));

    // Keys stay among the messages: End and Down never land on the control row.
    view.list().setFocus();
    key(Qt::Key_Home);
    key(Qt::Key_End);
    EXPECT_EQ(selectedRows(), (QList<int> { 2 }));
    key(Qt::Key_Down);
    EXPECT_EQ(selectedRows(), (QList<int> { 2 }));

    store.setIsLoadingOlder(true);
    QApplication::processEvents();
    EXPECT_NE(loadOlderControl()->findChild<QProgressBar*>(QStringLiteral("loadingOlder")), nullptr);
    EXPECT_EQ(loadOlderControl()->findChild<QPushButton*>(QStringLiteral("loadOlderMail")), nullptr);
    store.setIsLoadingOlder(false);

    store.setSearchText(QStringLiteral("invoice"));
    reload();
    ASSERT_NE(loadOlderControl(), nullptr);
    EXPECT_NE(loadOlderControl()->findChild<QPushButton*>(QStringLiteral("searchOnServer")), nullptr);
    EXPECT_EQ(loadOlderControl()->findChild<QPushButton*>(QStringLiteral("loadOlderMail")), nullptr);
    EXPECT_TRUE(view.header()
                    .findChild<QLabel*>(QStringLiteral("headerSubtitle"))
                    ->text()
                    .endsWith(QStringLiteral("Results in the cache")));
    test::saveScreenshot(view, QStringLiteral("message-list-search-on-server"));
    store.setSearchText(QString());
    navigate(SidebarDestination::filingCabinet());
    EXPECT_EQ(loadOlderControl(), nullptr);
    navigate(SidebarDestination::reception());
    store.setHasOlderInInbox(false);
    EXPECT_EQ(loadOlderControl(), nullptr);
}

// A conversation of three messages linked by their headers is one row with its count once the user
// turns on the header's "Conversations" toggle, and three rows again when it is off; a message of
// another conversation with the same subject keeps its own row.
TEST_F(MessageListViewTest, ConversationRowsFoldEachConversationIntoItsNewestMessage)
{
    QList<EmailMessage> conversation;
    for (quint32 uid = 20; uid <= 22; ++uid) {
        EmailMessage message = placed({ "Venue for the offsite", "Mia Chen", Environment::reception }, uid);
        if (uid > 20) {
            message.inReplyTo = conversation.last().messageID;
            message.references = { conversation.first().messageID.value() };
        }
        conversation.append(message);
    }
    EmailMessage unrelated = placed({ "Venue for the offsite", "Tom Gray", Environment::reception }, 23);
    harness.database().upsertMessages(
        conversation + QList<EmailMessage> { unrelated }, Environment::reception);
    navigate(SidebarDestination::reception());
    const int separateRows = view.model().messageCount();

    auto* toggle = view.header().findChild<QToolButton*>(QStringLiteral("conversationsToggle"));
    ASSERT_NE(toggle, nullptr);
    QTest::mouseClick(toggle, Qt::LeftButton);
    reload();
    EXPECT_TRUE(store.showsConversations());
    ASSERT_EQ(view.model().messageCount(), separateRows - 2);
    const std::optional<int> folded = view.model().row(conversation.last().id());
    ASSERT_TRUE(folded);
    EXPECT_EQ(view.model().content(*folded).conversationCount, 3);
    EXPECT_TRUE(view.model()
                    .data(view.model().index(*folded), Qt::AccessibleTextRole)
                    .toString()
                    .contains(QStringLiteral("3 messages")));
    const std::optional<int> other = view.model().row(unrelated.id());
    ASSERT_TRUE(other);
    EXPECT_EQ(view.model().content(*other).conversationCount, 1);
    test::saveScreenshot(view, QStringLiteral("message-list-conversations"));

    QTest::mouseClick(toggle, Qt::LeftButton);
    reload();
    EXPECT_FALSE(store.showsConversations());
    EXPECT_EQ(view.model().messageCount(), separateRows);
}

// --- The header ------------------------------------------------------------------------------------

struct HeaderCase {
    const char* name;
    SidebarDestination destination;
    QString subtitle;
    QString iconKind;
};

TEST_F(MessageListViewTest, HeaderSubtitleAndIconByDestination)
{
    const HeaderCase cases[] = {
        { "reception", SidebarDestination::reception(), "3 incoming · route to your desk or file", "tray" },
        { "a tray with work", SidebarDestination::tray(QStringLiteral("invoice")),
            "2 items · 1 requiring attention", "tray" },
        { "an empty tray", SidebarDestination::tray(QStringLiteral("holiday")), "0 items · up to date",
            "tray" },
        { "a tray the dashboard does not list", SidebarDestination::tray(QStringLiteral("gone")), "0 items",
            "tray" },
        { "waiting across the desk", SidebarDestination::deskGlobalStatus(WorkflowStatus::waitingOn),
            "1 waiting on across all trays", "symbol" },
        { "needs action across the desk",
            SidebarDestination::deskGlobalStatus(WorkflowStatus::actionRequired),
            "2 needs action across all trays", "symbol" },
        { "the cabinet", SidebarDestination::filingCabinet(), "1 archived item", "symbol" },
    };
    for (const HeaderCase& row : cases) {
        SCOPED_TRACE(row.name);
        navigate(row.destination);
        EXPECT_EQ(view.header().subtitle(), row.subtitle);
        EXPECT_EQ(view.header().title(), store.currentDestinationTitle());
        QWidget* icon = view.header().icon();
        EXPECT_EQ(
            qobject_cast<AnimatedDeskTrayIcon*>(icon) != nullptr, row.iconKind == QStringLiteral("tray"));
    }

    // Reception empty reads "Front door clear"; the cabinet icon is the archive box.
    navigate(SidebarDestination::filingCabinet());
    auto* cabinet = qobject_cast<DynamicStateSymbolIcon*>(view.header().icon());
    ASSERT_NE(cabinet, nullptr);
    EXPECT_TRUE(cabinet->resolvedSymbol().startsWith(QStringLiteral("archivebox")));
    navigate(SidebarDestination::reception());
    store.setActiveVisibilityFilter(CorrespondenceVisibility::sharedOnDesk);
    reload();
    EXPECT_EQ(view.header().subtitle(), QStringLiteral("Front door clear"));
    store.setActiveVisibilityFilter(std::nullopt);
    store.setSearchText(QStringLiteral("zzzz"));
    reload();
    EXPECT_EQ(view.header().subtitle(), QStringLiteral("No search results · Results in the cache"));
    store.setSearchText(QString());
}

TEST_F(MessageListViewTest, FilterRowsByDestinationAndSharing)
{
    const auto shown = [&](const char* name) {
        const QList<QWidget*> found = view.header().findChildren<QWidget*>(QString::fromLatin1(name));
        return std::any_of(found.cbegin(), found.cend(),
            [&](const QWidget* widget) { return widget->isVisibleTo(&view.header()); });
    };
    navigate(SidebarDestination::reception());
    EXPECT_FALSE(shown("visibilityFilterStrip"));
    EXPECT_TRUE(shown("workspacePills")) << "the cache seeds two workspaces";

    // Two members make the desk count as shared, though it is not marked so.
    store.setDeskMembers({ DeskMember { "me", "default", "Me", "me@example.com", true },
        DeskMember { "cleo", "default", "Cleo", "cleo@example.com", false } });
    QApplication::processEvents();
    EXPECT_TRUE(shown("visibilityFilterStrip"));

    navigate(SidebarDestination::tray(QStringLiteral("invoice")));
    EXPECT_TRUE(shown("trayStatusFilterBar"));
    EXPECT_TRUE(shown("visibilityFilterStrip"));
    EXPECT_TRUE(shown("responsibilityControl"));
    test::saveScreenshot(view, QStringLiteral("message-list-header-tray-shared"));

    store.setDeskMembers({});
    QApplication::processEvents();
    EXPECT_FALSE(shown("visibilityFilterStrip"));
    EXPECT_TRUE(shown("responsibilityControl"));

    navigate(SidebarDestination::filingCabinet());
    EXPECT_TRUE(shown("cabinetTrayFilterBar"));
    EXPECT_FALSE(shown("trayStatusFilterBar"));
    EXPECT_NE(button(view.header().filterArea(), QStringLiteral("All Trays")), nullptr);
    EXPECT_NE(button(view.header().filterArea(), QStringLiteral("Invoice Tray")), nullptr);
    test::saveScreenshot(view, QStringLiteral("message-list-header-cabinet"));

    navigate(SidebarDestination::deskGlobalStatus(WorkflowStatus::deferred));
    EXPECT_EQ(view.header().filterArea(), nullptr);

    store.setWorkspaces({});
    QApplication::processEvents();
    EXPECT_FALSE(shown("workspacePills"));
}

// The chips count the tray under the workspace filter only; every press assigns its filter, the one
// already set included, and the list reloads.
TEST_F(MessageListViewTest, StatusChipsCountByWorkspaceAndEveryPressAssigns)
{
    navigate(SidebarDestination::tray(QStringLiteral("invoice")));
    const auto chip = [&](const QString& title) {
        return qobject_cast<StatusFilterChip*>(button(view.header().filterArea(), title));
    };
    ASSERT_NE(chip(QStringLiteral("All")), nullptr);
    EXPECT_EQ(chip(QStringLiteral("All"))->count(), 2);
    EXPECT_EQ(chip(QStringLiteral("Action required"))->count(), 1);
    EXPECT_EQ(chip(QStringLiteral("Waiting On"))->count(), 1);
    EXPECT_EQ(chip(QStringLiteral("Deferred"))->count(), 0);
    EXPECT_TRUE(chip(QStringLiteral("All"))->isSelected());

    QTest::mouseClick(chip(QStringLiteral("Waiting On")), Qt::LeftButton);
    EXPECT_EQ(store.activeTrayStatusFilter(), WorkflowStatus::waitingOn);
    reload();
    EXPECT_EQ(view.model().messageCount(), 1);
    EXPECT_TRUE(chip(QStringLiteral("Waiting On"))->isSelected());
    EXPECT_EQ(chip(QStringLiteral("All"))->count(), 2) << "the status filter changes no count";

    QSignalSpy reloads(&store, &MailStore::dashboardChanged);
    QTest::mouseClick(chip(QStringLiteral("Waiting On")), Qt::LeftButton);
    EXPECT_TRUE(reloads.wait(5000)) << "pressing the chip already selected reloads too";

    QTest::mouseClick(button(view.header().workspacePills(), QStringLiteral("Work")), Qt::LeftButton);
    EXPECT_EQ(store.activeWorkspaceFilterID(), QStringLiteral("work"));
    reload();
    EXPECT_EQ(chip(QStringLiteral("All"))->count(), 1);
    EXPECT_EQ(chip(QStringLiteral("Action required"))->count(), 0);

    auto* segment = button<QToolButton>(view.header().filterArea(), QStringLiteral("Shared with me"));
    ASSERT_NE(segment, nullptr);
    QTest::mouseClick(segment, Qt::LeftButton);
    EXPECT_EQ(store.activeResponsibilityFilter(), ResponsibilityScope::sharedWithMe);
    QApplication::processEvents();
    QTest::mouseClick(
        button<QToolButton>(view.header().filterArea(), QStringLiteral("Everyone")), Qt::LeftButton);
    EXPECT_EQ(store.activeResponsibilityFilter(), ResponsibilityScope::unassigned);
    test::saveScreenshot(view, QStringLiteral("message-list-header-tray"));
}

TEST_F(MessageListViewTest, CompactAndRegularRowsScreenshots)
{
    navigate(SidebarDestination::deskGlobalStatus(WorkflowStatus::actionRequired));
    test::saveScreenshot(view, QStringLiteral("message-list-rows-needs-action"));
    navigate(SidebarDestination::reception());
    click(0);
    test::saveScreenshot(view, QStringLiteral("message-list-rows-reception"));
    const int regular = view.list().visualRect(view.model().index(0)).height();
    store.setCompactRows(true);
    QApplication::processEvents();
    EXPECT_LT(view.list().visualRect(view.model().index(0)).height(), regular);
    test::saveScreenshot(view, QStringLiteral("message-list-rows-compact"));
    EXPECT_EQ(selectedRows(), (QList<int> { 0 })) << "a restyle keeps the selection";
}

}  // namespace
}  // namespace kaplo
