// The main window over a user's folders on real servers, typed and clicked as a user does: what a
// server search and opening a folder leave in the Filing Cabinet, moving mail to a folder and back,
// and the folder tree on Dovecot and on Cyrus.

#include "Views/Shell/MainMailWindow.h"

#include "IMAP/IMAPSession.h"
#include "IMAP/IMAPSyncService.h"
#include "Storage/MailDatabase.h"
#include "Views/Desk/MessageListModel.h"
#include "Views/Desk/MessageListView.h"
#include "Views/Desk/SidebarView.h"
#include "Views/Reader/MessageDetailView.h"
#include "Views/Shell/CelebrationAndUndoBanners.h"
#include "Views/Shell/KaploMenuCommands.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/Maildir.h"
#include "support/StoreTasks.h"
#include "support/TestServers.h"
#include "support/gui/MainWindowStartup.h"
#include "support/gui/Screenshots.h"
#include "support/gui/WindowActivation.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

// One user of a test server with mail in folders of their own, and the main window over their account.
class MailboxWindow {
public:
    explicit MailboxWindow(const test::IMAPTestServer& server)
        : server_(server)
        , user_(server.addUser())
        , harness_(MailStoreTimings {}, trustingTestCA())
    {
    }

    // Creates the user's folders (names as on Dovecot; Cyrus puts them under its prefix).
    void createFolders(const QStringList& names) const
    {
        QStringList onServer;
        for (const QString& name : names)
            onServer.append(server_.folder(name));
        server_.createFolders(user_.name, user_.password, onServer);
    }
    // Appends a message with the subject to the folder (a special folder's name is the same on both).
    void deliver(
        const QString& folder, int index, const QByteArray& subject, const QList<QString>& flags = {})
    {
        session(QStringLiteral("INBOX"))->appendMessage(test::testMessage(index, subject), folder, flags);
    }
    [[nodiscard]] QList<quint32> uidsIn(const QString& folder) const
    {
        return session(folder)->searchAllUIDs();
    }

    // Adds the account, shows the window and syncs.
    void open()
    {
        account_ = fixtures::account(QUuid::createUuid());
        account_.displayName = QStringLiteral("Ann Example");
        account_.host = server_.host;
        account_.port = server_.port;
        account_.security = IMAPSecurityMode::plaintext;
        account_.username = user_.name;
        harness_.service().addOrUpdateAccount(account_, user_.password);
        store().setHasCompletedOnboarding(true);
        window_.resize(1280, 800);
        ASSERT_NO_FATAL_FAILURE(test::showAfterStartUp(window_, store()));
        ASSERT_TRUE(test::runToEnd(store().syncAllAccounts()));
        ASSERT_TRUE(test::activateWindow(window_));
        // The account's line opens its folders.
        ASSERT_NO_FATAL_FAILURE(clickSidebar(QStringLiteral("Ann Example")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return sidebarRow(QStringLiteral("Trash")) >= 0; }, 10'000));
    }

    [[nodiscard]] MailStore& store() { return harness_.store(); }
    [[nodiscard]] MailDatabase& database() { return harness_.database(); }
    [[nodiscard]] MainMailWindow& window() { return window_; }
    [[nodiscard]] const IMAPAccount& account() const { return account_; }
    [[nodiscard]] SidebarView& sidebar() { return *window_.findChild<SidebarView*>(); }

    [[nodiscard]] int sidebarRow(const QString& title)
    {
        const QList<SidebarEntry>& entries = sidebar().model().entries();
        for (qsizetype index = 0; index < entries.size(); ++index) {
            if (entries[index].title == title)
                return int(index);
        }
        return -1;
    }
    [[nodiscard]] SidebarEntry sidebarLine(const QString& title)
    {
        return sidebar().model().entries().value(sidebarRow(title));
    }
    void clickSidebar(const QString& title)
    {
        const int line = sidebarRow(title);
        ASSERT_GE(line, 0) << title.toStdString();
        QListView& list = sidebar().list();
        list.scrollTo(sidebar().model().index(line));
        QTest::mouseClick(
            list.viewport(), Qt::LeftButton, {}, list.visualRect(sidebar().model().index(line)).center());
    }
    [[nodiscard]] std::optional<EmailMessage> listed(const QString& subject)
    {
        const QList<EmailMessage>& rows = harness_.store().messages();
        const auto found = std::find_if(
            rows.cbegin(), rows.cend(), [&](const EmailMessage& row) { return row.subject == subject; });
        return found == rows.cend() ? std::nullopt : std::optional(*found);
    }
    [[nodiscard]] bool lists(const QStringList& subjects)
    {
        return QTest::qWaitFor(
            [&] {
                QStringList shown;
                for (const EmailMessage& row : store().messages())
                    shown.append(row.subject);
                shown.sort();
                QStringList wanted = subjects;
                wanted.sort();
                return shown == wanted;
            },
            20'000);
    }
    [[nodiscard]] qint64 cabinetCount() { return sidebarLine(QStringLiteral("Filing Cabinet")).totalCount; }
    // Clicks the message's row; the centre of the row, or nothing when it is not listed.
    std::optional<QPoint> clickRow(const QString& subject)
    {
        auto& list = *window_.findChild<MessageListView*>();
        const auto& model = *window_.findChild<MessageListModel*>();
        const std::optional<EmailMessage> message = listed(subject);
        if (!message)
            return std::nullopt;
        const QModelIndex index = model.index(model.row(message->id()).value_or(-1));
        list.list().scrollTo(index);
        const QPoint centre = list.list().visualRect(index).center();
        QTest::mouseClick(list.list().viewport(), Qt::LeftButton, {}, centre);
        return centre;
    }
    // The row's menu as a right click on the row opens it.
    [[nodiscard]] QMenu* openRowMenu(const QString& subject)
    {
        const std::optional<QPoint> centre = clickRow(subject);
        if (!centre)
            return nullptr;
        QWidget* viewport = window_.findChild<MessageListView*>()->list().viewport();
        QTest::mousePress(viewport, Qt::RightButton, {}, *centre);
        QContextMenuEvent press(QContextMenuEvent::Mouse, *centre, viewport->mapToGlobal(*centre));
        QApplication::sendEvent(viewport, &press);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, *centre);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

private:
    static IMAPSyncService::Settings trustingTestCA()
    {
        IMAPSyncService::Settings settings;
        settings.transportFactory = test::testCATransports();
        return settings;
    }
    [[nodiscard]] IMAPSession session(const QString& folder) const
    {
        IMAPSession session(std::make_unique<IMAPConnection>(server_.host, server_.port,
                                IMAPSecurityMode::plaintext, test::testCATransports()),
            user_.name, user_.password, MailAuthMethod::password);
        (void)session->selectFolder(folder, false);
        return session;
    }

    const test::IMAPTestServer& server_;
    test::TestUser user_;
    test::MailStoreHarness harness_;
    IMAPAccount account_;
    MainMailWindow window_ { harness_.store() };
};

// The entries of a menu as the user reads them: each title with its level (the steps it stands in).
QList<std::pair<QString, int>> menuLines(const QMenu& menu)
{
    QList<std::pair<QString, int>> lines;
    for (const QAction* action : menu.actions()) {
        const QString text = action->text();
        const qsizetype indent = text.size() - QStringView(text).trimmed().size();
        lines.append({ text.trimmed().replace(QStringLiteral("&&"), QStringLiteral("&")), int(indent / 4) });
    }
    return lines;
}

QAction* menuEntry(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->text().trimmed() == title)
            return action;
    }
    return nullptr;
}

// A search of the server files nothing: its hits from the Trash, Junk and a folder of the user's stay
// with their folders, an inbox hit waits in Reception as inbox mail does; opening the Trash and Junk
// files nothing either. The Filing Cabinet keeps the one message the user filed.
TEST(MailFoldersWindowOnDovecot, TheFilingCabinetHoldsOnlyWhatTheUserFiled)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, test::IMAPServerKind::dovecot);
    MailboxWindow mailbox(server);
    mailbox.createFolders({ QStringLiteral("Projekte") });
    mailbox.deliver(QStringLiteral("INBOX"), 1, "Budget review");
    mailbox.deliver(QStringLiteral("INBOX"), 2, "Budget memo");
    mailbox.deliver(QStringLiteral("INBOX"), 3, "Lunch on Friday");
    mailbox.deliver(QStringLiteral("Trash"), 4, "Budget draft, old");
    mailbox.deliver(QStringLiteral("Junk"), 5, "Budget offer you cannot refuse");
    mailbox.deliver(QStringLiteral("Projekte"), 6, "Budget plan");
    ASSERT_NO_FATAL_FAILURE(mailbox.open());
    MailStore& store = mailbox.store();

    mailbox.clickSidebar(QStringLiteral("Reception"));
    ASSERT_TRUE(mailbox.lists({ "Budget review 1", "Budget memo 2", "Lunch on Friday 3" }));
    ASSERT_TRUE(mailbox.clickRow(QStringLiteral("Lunch on Friday 3")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return mailbox.window().findChild<QPushButton*>(QStringLiteral("fileToCabinet")) != nullptr; },
        10'000));
    QTest::mouseClick(
        mailbox.window().findChild<QPushButton*>(QStringLiteral("fileToCabinet")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mailbox.cabinetCount() == 1; }, 10'000));

    // The memo stands for inbox mail older than the synced window: only the server's search finds it.
    const quint32 memoUID = mailbox.listed(QStringLiteral("Budget memo 2"))->uid;
    mailbox.database().deleteMessages(mailbox.account().id, QStringLiteral("INBOX"), { memoUID });
    QTest::keyClicks(&mailbox.window().searchField(), QStringLiteral("budget"));
    // A sync of the inbox in between may bring the memo back on its own: Reception either way.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return mailbox.listed(QStringLiteral("Budget review 1")).has_value(); }, 20'000));
    // The list's last row offers it (the empty search's page has a button of its own).
    QPushButton* searchServer = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QPushButton* button :
                mailbox.window().findChildren<QPushButton*>(QStringLiteral("searchOnServer")))
                if (button->isVisible())
                    searchServer = button;
            return searchServer != nullptr;
        },
        10'000));
    QTest::mouseClick(searchServer, Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return store.searchSource() == MailStore::SearchSource::server; }, 30'000));
    ASSERT_TRUE(mailbox.lists({ "Budget review 1", "Budget memo 2", "Budget draft, old 4",
        "Budget offer you cannot refuse 5", "Budget plan 6" }));
    QTest::qWait(300);
    test::saveScreenshot(mailbox.window(), QStringLiteral("mail-folders-server-search"));
    const auto environmentOf = [&](const char* subject) {
        return mailbox.listed(QString::fromUtf8(subject))->workflow.environment;
    };
    EXPECT_EQ(environmentOf("Budget memo 2"), CorrespondenceEnvironment::reception);
    EXPECT_EQ(environmentOf("Budget draft, old 4"), CorrespondenceEnvironment::folder);
    EXPECT_EQ(environmentOf("Budget offer you cannot refuse 5"), CorrespondenceEnvironment::folder);
    EXPECT_EQ(environmentOf("Budget plan 6"), CorrespondenceEnvironment::folder);
    EXPECT_EQ(mailbox.cabinetCount(), 1);

    QLineEdit& search = mailbox.window().searchField();
    search.selectAll();
    QTest::keyClick(&search, Qt::Key_Backspace);
    ASSERT_TRUE(store.searchText().isEmpty());
    for (const QString& folder : { QStringLiteral("Trash"), QStringLiteral("Junk") }) {
        mailbox.clickSidebar(folder);
        ASSERT_TRUE(QTest::qWaitFor([&] { return store.messages().size() == 1; }, 20'000));
    }
    mailbox.clickSidebar(QStringLiteral("Reception"));
    ASSERT_TRUE(mailbox.lists({ "Budget review 1", "Budget memo 2" }));
    EXPECT_EQ(mailbox.sidebarLine(QStringLiteral("Reception")).totalCount, 2);
    mailbox.clickSidebar(QStringLiteral("Filing Cabinet"));
    ASSERT_TRUE(mailbox.lists({ "Lunch on Friday 3" }));
    EXPECT_EQ(mailbox.cabinetCount(), 1);
    test::saveScreenshot(mailbox.window(), QStringLiteral("mail-folders-cabinet-after-search-and-folders"));
}

// Move to Folder lists the folders as the sidebar's tree does, each child under its parent; the move
// shows "Moved to …" with Undo, and Ctrl+Z brings the message back, on the server too. A message
// dragged onto a folder's line gets the same toast, whose Undo button brings it back.
TEST(MailFoldersWindowOnDovecot, MovesToAFolderAreUndoneByCtrlZAndByTheToast)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, test::IMAPServerKind::dovecot);
    MailboxWindow mailbox(server);
    mailbox.createFolders({ QStringLiteral("Projekte"), QStringLiteral("Projekte/&ANw-bersicht 2026"),
        QStringLiteral("Archive/2025"), QStringLiteral("Zulieferer") });
    mailbox.deliver(QStringLiteral("INBOX"), 1, "Quarterly figures", { QStringLiteral("\\Seen") });
    mailbox.deliver(QStringLiteral("INBOX"), 2, "Supplier visit");
    ASSERT_NO_FATAL_FAILURE(mailbox.open());
    MailStore& store = mailbox.store();
    const KaploMenuCommands commands(store, *mailbox.window().menuBar(), {});
    mailbox.clickSidebar(QStringLiteral("Reception"));
    ASSERT_TRUE(mailbox.lists({ "Quarterly figures 1", "Supplier visit 2" }));

    QMenu* menu = mailbox.openRowMenu(QStringLiteral("Quarterly figures 1"));
    ASSERT_NE(menu, nullptr);
    QAction* moveTo = menuEntry(*menu, QStringLiteral("Move to Folder"));
    ASSERT_NE(moveTo, nullptr);
    const QList<std::pair<QString, int>> lines = menuLines(*moveTo->menu());
    const auto at = [&](const QString& title) {
        return std::find_if(lines.cbegin(), lines.cend(), [&](const auto& line) {
            return line.first == title;
        }) - lines.cbegin();
    };
    ASSERT_LT(at(QStringLiteral("Übersicht 2026")), lines.size());
    EXPECT_EQ(at(QStringLiteral("Übersicht 2026")), at(QStringLiteral("Projekte")) + 1);
    EXPECT_EQ(lines[at(QStringLiteral("Übersicht 2026"))].second, 1);
    EXPECT_EQ(at(QStringLiteral("2025")), at(QStringLiteral("Archive")) + 1) << "under its real parent";
    EXPECT_EQ(lines[at(QStringLiteral("2025"))].second, 1);
    EXPECT_LT(at(QStringLiteral("Projekte")), at(QStringLiteral("Zulieferer")));
    EXPECT_FALSE(menuEntry(*moveTo->menu(), QStringLiteral("Inbox"))->isEnabled()) << "where it lies";
    test::saveScreenshot(
        moveTo->menu()->grab().toImage(), QStringLiteral("mail-folders-move-to-folder-menu"));
    const QPointer<QMenu> opened(menu);
    menuEntry(*moveTo->menu(), QStringLiteral("Übersicht 2026"))->trigger();
    if (opened)
        opened->close();

    const QString overview = QStringLiteral("Projekte/&ANw-bersicht 2026");
    ASSERT_TRUE(mailbox.lists({ "Supplier visit 2" }));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return store.undoToastMessage() == QStringLiteral("Moved to Übersicht 2026"); }, 20'000));
    EXPECT_TRUE(store.undoToastOffersUndo());
    EXPECT_EQ(mailbox.uidsIn(overview).size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mailbox.window().undoToast().isVisible(); }, 2000));
    QTest::qWait(300);
    test::saveScreenshot(mailbox.window(), QStringLiteral("mail-folders-moved-with-undo"));

    ASSERT_TRUE(test::activateWindow(mailbox.window()));
    QTest::keyClick(&mailbox.window(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(mailbox.lists({ "Quarterly figures 1", "Supplier visit 2" }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return mailbox.uidsIn(overview).isEmpty(); }, 20'000));
    EXPECT_EQ(mailbox.uidsIn(QStringLiteral("INBOX")).size(), 2);
    EXPECT_TRUE(mailbox.listed(QStringLiteral("Quarterly figures 1"))->isRead) << "its flags came along";
    EXPECT_EQ(mailbox.listed(QStringLiteral("Quarterly figures 1"))->workflow.environment,
        CorrespondenceEnvironment::reception);

    // Dragged onto "Zulieferer" in the sidebar, then the toast's Undo.
    auto& model = *mailbox.window().findChild<MessageListModel*>();
    const std::optional<int> supplierRow
        = model.row(mailbox.listed(QStringLiteral("Supplier visit 2"))->id());
    ASSERT_TRUE(supplierRow);
    const std::unique_ptr<QMimeData> dragged(model.mimeData({ model.index(*supplierRow) }));
    QListView& lines2 = mailbox.sidebar().list();
    const int target = mailbox.sidebarRow(QStringLiteral("Zulieferer"));
    ASSERT_GE(target, 0);
    lines2.scrollTo(mailbox.sidebar().model().index(target));
    const QPoint onTarget = lines2.visualRect(mailbox.sidebar().model().index(target)).center();
    QDragEnterEvent enter(onTarget, Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(lines2.viewport(), &enter);
    QDragMoveEvent over(onTarget, Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(lines2.viewport(), &over);
    QDropEvent drop(onTarget, Qt::MoveAction, dragged.get(), Qt::LeftButton, {});
    QApplication::sendEvent(lines2.viewport(), &drop);
    ASSERT_TRUE(mailbox.lists({ "Quarterly figures 1" }));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return store.undoToastMessage() == QStringLiteral("Moved to Zulieferer"); }, 20'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return mailbox.window().undoToast().isVisible(); }, 2000));
    QTest::mouseClick(&mailbox.window().undoToast().undoButton(), Qt::LeftButton);
    ASSERT_TRUE(mailbox.lists({ "Quarterly figures 1", "Supplier visit 2" }));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return mailbox.uidsIn(QStringLiteral("Zulieferer")).isEmpty(); }, 20'000));
    EXPECT_EQ(store.bannerError(), std::nullopt);
}

// Each folder is drawn under its real parent: a special folder's child under it, and on Cyrus, whose
// personal folders all live under "INBOX.", the user's folders at the top of the account beside the
// special ones, never under the Trash.
class MailFoldersTreeOnServers : public ::testing::TestWithParam<test::IMAPServerKind> { };

TEST_P(MailFoldersTreeOnServers, EachFolderStandsUnderItsRealParent)
{
    KAPLO_REQUIRE_IMAP_SERVER(server, GetParam());
    MailboxWindow mailbox(server);
    const QString separator = server.personalPrefix.isEmpty() ? QStringLiteral("/") : QStringLiteral(".");
    mailbox.createFolders({ QStringLiteral("Projekte"), QStringLiteral("Projekte") + separator + "Alpha",
        QStringLiteral("Archive") + separator + "2025", QStringLiteral("Zulieferer") });
    ASSERT_NO_FATAL_FAILURE(mailbox.open());
    ASSERT_TRUE(QTest::qWaitFor([&] { return mailbox.sidebarRow(QStringLiteral("Alpha")) >= 0; }, 10'000));
    const auto depth = [&](const char* title) { return mailbox.sidebarLine(QString::fromUtf8(title)).depth; };
    const auto row = [&](const char* title) { return mailbox.sidebarRow(QString::fromUtf8(title)); };
    EXPECT_EQ(depth("Projekte"), 1);
    EXPECT_EQ(depth("Zulieferer"), 1);
    EXPECT_EQ(depth("Trash"), 1);
    EXPECT_EQ(depth("Alpha"), 2);
    EXPECT_EQ(row("Alpha"), row("Projekte") + 1);
    EXPECT_EQ(depth("2025"), 2);
    EXPECT_EQ(row("2025"), row("Archive") + 1) << "a special folder's child stands under it";
    EXPECT_EQ(mailbox.sidebarRow(QStringLiteral("INBOX")), -1) << "the namespace's prefix is no folder line";
    test::saveScreenshot(mailbox.window(),
        QStringLiteral("mail-folders-tree-") + QString::fromStdString(test::toString(GetParam())).toLower());
}

INSTANTIATE_TEST_SUITE_P(, MailFoldersTreeOnServers,
    ::testing::Values(test::IMAPServerKind::dovecot, test::IMAPServerKind::cyrus),
    [](const ::testing::TestParamInfo<test::IMAPServerKind>& info) { return test::toString(info.param); });

}  // namespace
}  // namespace kaplo
