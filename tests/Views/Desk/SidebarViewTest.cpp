/*
 * Checks the sidebar first as plain data and then as a live widget. The model tests turn a
 * dashboard snapshot or folder lists into entries and compare titles, flags, badges and
 * destinations without a window. The view tests set counts, drafts or desks on a store, read the
 * sidebar's lines and icons back, and send clicks and keys to see what reaches the store. Lines
 * are looked up by title, since trays and drafts shift the rows below them. A click that navigates
 * reloads the view from the cache, so counts set by hand must be set again afterwards.
 */
#include "Views/Desk/SidebarView.h"

#include "Views/Desk/DeskSwitcherHeader.h"
#include "Views/Look/DynamicStateSymbolIcon.h"
#include "Views/Look/MotionPreference.h"
#include "Views/Look/Theme.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/gui/Screenshots.h"

#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using Kind = SidebarEntry::Kind;

// The fields are filled by position, so their order must match DeskTray. One flag decides two of
// them: a system tray is of the general kind, any other is custom.
DeskTray tray(const QString& id, const QString& name, bool isSystem)
{
    return { id, QStringLiteral("default"), name, QStringLiteral("tray"), QStringLiteral("#16A34A"),
        isSystem ? TrayKind::general : TrayKind::custom, 0, isSystem };
}

DeskDashboardSnapshot snapshotWithTrays()
{
    DeskDashboardSnapshot snapshot;
    snapshot.receptionCount = 4;
    snapshot.totalNeedsAction = 3;
    snapshot.cabinetCount = 12;
    // The first tray's numbers all differ, so a mixed-up field shows in the checks. The second
    // tray's name holds an ampersand and markup, to show that titles pass through unchanged.
    snapshot.trayMetrics = {
        { tray(QStringLiteral("default::in_tray"), QStringLiteral("In Tray"), true), 5, 3, 1, 0 },
        { tray(QStringLiteral("custom-1"), QStringLiteral("R&D <b>Lab</b>"), false), 0, 0, 0, 0 },
    };
    return snapshot;
}

QStringList titles(const QList<SidebarEntry>& entries)
{
    QStringList result;
    for (const SidebarEntry& entry : entries)
        result.append(entry.title);
    return result;
}

TEST(SidebarModelTest, LinesAndFlagsWithAndWithoutTrays)
{
    SidebarModel model;
    // An empty snapshot still gives the fixed lines; just the trays between "Overview" and "Add
    // Tray" are missing.
    model.setEntries(SidebarModel::entries(DeskDashboardSnapshot {}));
    EXPECT_EQ(titles(model.entries()),
        (QStringList { "Reception", "My Desk", "Overview", "Add Tray", "Filing Cabinet", "Day & Settings",
            "End Day", "Settings…" }));
    // One value for each line, in list order: a place can be selected, a button such as "Add Tray"
    // is merely enabled, and a section title has no flags at all. A new line in the sidebar needs
    // its value here at the same position, because the loop below reads this list by row.
    const QList<Qt::ItemFlags> expectedFlags { Qt::ItemIsEnabled | Qt::ItemIsSelectable, Qt::NoItemFlags,
        Qt::ItemIsEnabled | Qt::ItemIsSelectable, Qt::ItemIsEnabled, Qt::ItemIsEnabled | Qt::ItemIsSelectable,
        Qt::NoItemFlags, Qt::ItemIsEnabled, Qt::ItemIsEnabled };
    for (int row = 0; row < model.rowCount(); ++row) {
        SCOPED_TRACE(model.entries()[row].title.toStdString());
        EXPECT_EQ(model.flags(model.index(row)), expectedFlags[row]);
    }

    model.setEntries(SidebarModel::entries(snapshotWithTrays()));
    EXPECT_EQ(titles(model.entries()),
        (QStringList { "Reception", "My Desk", "Overview", "In Tray", "R&D <b>Lab</b>", "Add Tray",
            "Filing Cabinet", "Day & Settings", "End Day", "Settings…" }));
    const SidebarEntry& inTray = model.entries()[3];
    EXPECT_EQ(inTray.destination, SidebarDestination::tray(QStringLiteral("default::in_tray")));
    EXPECT_EQ(inTray.activeCount, 3);
    EXPECT_EQ(inTray.totalCount, 5);
    // The badge shows the 3 active messages, not the 5 in total.
    EXPECT_EQ(inTray.badge, 3);
    EXPECT_EQ(inTray.color, colorFromHex(QStringLiteral("#16A34A")));
    EXPECT_EQ(model.flags(model.index(4)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // Without trays the cabinet stands in row 4; the two trays push it to row 6.
    EXPECT_EQ(model.rowOf(SidebarDestination::filingCabinet()), 6);
    // A tray that is no longer listed gives no row at all, rather than a wrong one.
    EXPECT_EQ(model.rowOf(SidebarDestination::tray(QStringLiteral("gone"))), std::nullopt);
}

// An account's line shows or hides its folders: the special ones in the server's folder order, then
// the user's tree with each folder under its parent, named by its last level, decoded.
TEST(SidebarModelTest, MailboxLinesListEachAccountsFoldersAsATree)
{
    const QUuid ann = QUuid::fromString(QStringLiteral("11111111-2222-3333-4444-555555555555"));
    IMAPAccount account = fixtures::account(ann);
    account.displayName = QStringLiteral("Ann");
    // Takes the unread count before the total, while MailboxFolder is filled with the total first;
    // the two are swapped on purpose when the folder is built.
    const auto folder = [&](const char* name, FolderRole role, qint64 unread, qint64 total) {
        // This is the name as the server writes it, with special letters encoded. The shown name
        // is cut from it without decoding: "Projects/Apollo" becomes "Apollo", but "Entw&APw-rfe
        // 2026" stays as it is, so the sidebar has to decode it.
        const QString imapName = QString::fromUtf8(name);
        // As the folder list stores them: the inbox by its role's name, the others by their last level.
        const QString shown
            = role == FolderRole::inbox ? QStringLiteral("Inbox") : imapName.section(u'/', -1);
        return MailboxFolder { ann, imapName, shown, QStringLiteral("/"), role, {}, 1, 1, total, unread,
            true };
    };
    // In the cache's order: by role, then by name.
    const QList<MailboxFolder> folders { folder("INBOX", FolderRole::inbox, 2, 9),
        folder("Sent", FolderRole::sent, 0, 4), folder("Trash", FolderRole::trash, 0, 1),
        folder("Projects/Apollo", FolderRole::custom, 1, 3),
        folder("Entw&APw-rfe 2026", FolderRole::custom, 0, 0), folder("Projects", FolderRole::custom, 0, 0),
        folder("Projects Archive", FolderRole::custom, 0, 0), folder("Receipts", FolderRole::custom, 5, 7) };

    // Without accounts there is no section title either.
    EXPECT_TRUE(SidebarModel::mailboxEntries({}, {}, {}).isEmpty());
    // The last argument holds the accounts whose folders are open. It is empty here, so the
    // folders are passed in but not listed.
    const QList<SidebarEntry> closed = SidebarModel::mailboxEntries({ account }, { { ann, folders } }, {});
    EXPECT_EQ(titles(closed), (QStringList { "Mailboxes", "Ann" }));
    EXPECT_EQ(closed[1].action, SidebarEntry::Action::toggleAccount);
    EXPECT_EQ(closed[1].symbol, QStringLiteral("chevron.right"));

    const QList<SidebarEntry> open = SidebarModel::mailboxEntries({ account }, { { ann, folders } }, { ann });
    struct Line {
        const char* title;
        int depth;
        qint64 badge;
        const char* imapName;
    };
    // "Projects/Apollo" comes before "Projects" in the input and must end up below it at depth 2.
    // "Projects Archive" merely starts with the same letters and stays at depth 1. Sorting by the
    // full name would not do: a space sorts before a slash, so the archive would slip in between
    // "Projects" and "Apollo".
    const Line expected[] = { { "Inbox", 1, 2, "INBOX" }, { "Sent", 1, 0, "Sent" },
        { "Trash", 1, 0, "Trash" }, { "Entwürfe 2026", 1, 0, "Entw&APw-rfe 2026" },
        { "Projects", 1, 0, "Projects" }, { "Apollo", 2, 1, "Projects/Apollo" },
        { "Projects Archive", 1, 0, "Projects Archive" }, { "Receipts", 1, 5, "Receipts" } };
    // The section title and the account's line come first, then the eight folders, so ten in all.
    // The check is fatal because the loop reads open[index + 2].
    ASSERT_EQ(open.size(), 2 + std::size(expected));
    EXPECT_EQ(open[1].symbol, QStringLiteral("chevron.down"));
    for (qsizetype index = 0; index < qsizetype(std::size(expected)); ++index) {
        const Line& line = expected[index];
        const SidebarEntry& entry = open[index + 2];
        SCOPED_TRACE(line.title);
        EXPECT_EQ(entry.kind, Kind::place);
        EXPECT_EQ(entry.title, QString::fromUtf8(line.title));
        EXPECT_EQ(entry.depth, line.depth);
        EXPECT_EQ(entry.badge, line.badge);
        // The destination keeps the server's encoded name although the title is decoded; a
        // destination made from "Entwürfe 2026" would not match this one.
        EXPECT_EQ(entry.destination, SidebarDestination::folder(ann, QString::fromUtf8(line.imapName)));
    }

    // The section stands between the Filing Cabinet and the day's lines.
    const QStringList lines = titles(SidebarModel::entries(DeskDashboardSnapshot {}, closed));
    // Compared from the Filing Cabinet on, so this check does not depend on the lines above it.
    EXPECT_EQ(lines.mid(lines.indexOf(QStringLiteral("Filing Cabinet"))),
        (QStringList { "Filing Cabinet", "Mailboxes", "Ann", "Day & Settings", "End Day", "Settings…" }));
}

// Holds a visible sidebar on a store from the harness. Tests change the store and read the
// sidebar, or click the sidebar and read the store.
class SidebarViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The overview's icon is expected to pulse, so the setting is fixed here and the result
        // does not depend on the machine.
        MotionPreference::instance().overrideReduceMotion(false);
        store.setDesks({ Desk { QStringLiteral("default"), QStringLiteral("Main Desk"),
            QStringLiteral("tray.2"), QStringLiteral("#2563EB"), false, 0 } });
        sidebar.resize(SidebarView::idealWidth, 520);
        sidebar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sidebar));
    }
    // The preference is one object shared by the whole program, so the override is taken back
    // before the next test.
    void TearDown() override { MotionPreference::instance().overrideReduceMotion(std::nullopt); }

    // Gives -1 for a title that is not listed, and callers use the result as an index unchecked,
    // so ask just for lines on show. Look the row up again after each change to the store, because
    // lines move.
    [[nodiscard]] int row(const QString& title) const
    {
        return int(titles(sidebar.model().entries()).indexOf(title));
    }
    void click(const QString& title)
    {
        QListView& list = sidebar.list();
        const QRect line = list.visualRect(sidebar.model().index(row(title)));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, line.center());
        // Navigating reloads the view from the cache; let that end before the test sets the counts.
        QTest::qWait(200);
    }

    test::MailStoreHarness harness;
    MailStore& store = harness.store();
    // Counts the calls of the callback given to the sidebar. It is declared before the sidebar, so
    // it is set up by the time the sidebar gets the callback.
    int settingsOpened = 0;
    SidebarView sidebar { store, [this] { ++settingsOpened; } };
};

// The overview's and the cabinet's icons, colours and badges follow the counts.
TEST_F(SidebarViewTest, IconsAndBadgesFollowTheCounts)
{
    struct Row {
        const char* name;
        qint64 needsAction;
        qint64 cabinet;
        const char* overviewSymbol;
        QColor overviewColor;
        bool overviewPulses;
        const char* cabinetSymbol;
    };
    // The two rows are the two sides of each switch: with nothing to do the overview is a still,
    // green seal, and with three to act on it is a pulsing grid in the accent colour. The
    // cabinet's symbol is filled once something is in it.
    const Row rows[] = {
        { "nothing to do", 0, 0, "checkmark.seal.fill", Theme::green(), false, "archivebox" },
        { "three to act on, twelve filed", 3, 12, "square.grid.2x2", Theme::accent(), true,
            "archivebox.fill" },
    };
    for (const Row& expected : rows) {
        SCOPED_TRACE(expected.name);
        DeskDashboardSnapshot snapshot;
        snapshot.totalNeedsAction = expected.needsAction;
        snapshot.cabinetCount = expected.cabinet;
        // The entries and icons are read straight after this call, with no events in between, so
        // the sidebar must follow the store at once.
        store.setDashboard(snapshot);
        const SidebarEntry& overview = sidebar.model().entries()[row(QStringLiteral("Overview"))];
        EXPECT_EQ(overview.badge, expected.needsAction);
        EXPECT_EQ(overview.color, expected.overviewColor);
        DynamicStateSymbolIcon* overviewIcon = sidebar.icon(row(QStringLiteral("Overview")));
        ASSERT_NE(overviewIcon, nullptr);
        EXPECT_EQ(overviewIcon->resolvedSymbol(), QString::fromLatin1(expected.overviewSymbol));
        EXPECT_EQ(overviewIcon->isPulsing(), expected.overviewPulses);
        const SidebarEntry& cabinet = sidebar.model().entries()[row(QStringLiteral("Filing Cabinet"))];
        EXPECT_EQ(cabinet.badge, expected.cabinet);
        EXPECT_EQ(cabinet.color, Theme::secondary());
        DynamicStateSymbolIcon* cabinetIcon = sidebar.icon(row(QStringLiteral("Filing Cabinet")));
        EXPECT_EQ(cabinetIcon->resolvedSymbol(), QString::fromLatin1(expected.cabinetSymbol));
        // Emphasis hangs on the count alone: off at 0, on at 12.
        EXPECT_EQ(cabinetIcon->isEmphasised(), expected.cabinet > 0);
        EXPECT_FALSE(cabinetIcon->isPulsing());
    }
    // The selected line's icon is white.
    EXPECT_EQ(store.destination(), SidebarDestination::myDeskOverview());
    // The entry's own colour is still the accent colour from the last case; the white belongs to
    // the icon while its line is selected.
    EXPECT_EQ(sidebar.icon(row(QStringLiteral("Overview")))->symbolColor(), QColor(Qt::white));
    test::saveScreenshot(sidebar, QStringLiteral("sidebar"));
}

TEST_F(SidebarViewTest, ChoosingAPlaceNavigatesAndButtonsLeaveTheDestination)
{
    store.setDashboard(snapshotWithTrays());
    click(QStringLiteral("Reception"));
    EXPECT_EQ(store.destination(), SidebarDestination::reception());

    // The click before this navigated, and the reload that followed took its counts from the
    // cache. Setting the snapshot again brings back the "In Tray" line that the next click needs.
    store.setDashboard(snapshotWithTrays());
    click(QStringLiteral("In Tray"));
    EXPECT_EQ(store.destination(), SidebarDestination::tray(QStringLiteral("default::in_tray")));

    store.setDashboard(snapshotWithTrays());
    click(QStringLiteral("End Day"));
    click(QStringLiteral("Add Tray"));
    click(QStringLiteral("Settings…"));
    // "My Desk" is a section title without flags, so a click on it must do as little to the
    // destination as the three buttons before it.
    click(QStringLiteral("My Desk"));
    EXPECT_TRUE(store.showEndDaySheet());
    EXPECT_TRUE(store.showAddTraySheet());
    EXPECT_EQ(settingsOpened, 1);
    EXPECT_EQ(store.destination(), SidebarDestination::tray(QStringLiteral("default::in_tray")));
    // The buttons cannot be selected, so after four clicks the highlight must still be on the
    // tray, and on that line alone.
    const QModelIndexList selected = sidebar.list().selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), row(QStringLiteral("In Tray")));

    // Clearing the list's selection changes nothing.
    sidebar.list().selectionModel()->clearSelection();
    EXPECT_EQ(store.destination(), SidebarDestination::tray(QStringLiteral("default::in_tray")));
    // The highlight is back at once: it follows the store's destination, so the list cannot be
    // left without a selected line.
    EXPECT_EQ(sidebar.list().selectionModel()->selectedIndexes().size(), 1);

    // A destination set elsewhere moves the highlight.
    store.navigate(SidebarDestination::filingCabinet());
    EXPECT_EQ(sidebar.list().selectionModel()->selectedIndexes().first().row(),
        row(QStringLiteral("Filing Cabinet")));
}

TEST_F(SidebarViewTest, ArrowsMoveThroughTheListAndEnterRunsAButton)
{
    store.setDashboard(DeskDashboardSnapshot {});
    sidebar.activateWindow();
    sidebar.list().setFocus();
    // Making a line current is enough to navigate, as the destination check after the next key
    // shows.
    sidebar.list().setCurrentIndex(sidebar.model().index(row(QStringLiteral("Filing Cabinet"))));
    // The section title between them is passed over.
    QTest::keyClick(&sidebar.list(), Qt::Key_Down);
    // "Day & Settings" lies between the two lines and is skipped because it has no flags. "End
    // Day" becomes current but cannot be selected, so the destination stays where it was until
    // Enter runs the button.
    EXPECT_EQ(sidebar.list().currentIndex().row(), row(QStringLiteral("End Day")));
    EXPECT_EQ(store.destination(), SidebarDestination::filingCabinet());
    QTest::keyClick(&sidebar.list(), Qt::Key_Return);
    EXPECT_TRUE(store.showEndDaySheet());
    QTest::keyClick(&sidebar.list(), Qt::Key_Up);
    EXPECT_EQ(sidebar.list().currentIndex().row(), row(QStringLiteral("Filing Cabinet")));
    // A line without a count is read out by its title alone; one with a count adds it, as in
    // "Drafts, 2" in the next test.
    EXPECT_EQ(
        sidebar.model().data(sidebar.model().index(0), Qt::AccessibleTextRole), QStringLiteral("Reception"));
}

// "Drafts" stands below Reception with the count of saved drafts; a click or Enter on it asks for their
// list under the line, and leaves the destination.
TEST_F(SidebarViewTest, TheDraftsLineCountsTheDraftsAndAsksForTheirList)
{
    store.setDashboard(DeskDashboardSnapshot {});
    // The line is there even with no drafts. It belongs to the live sidebar: the entries made from
    // a bare snapshot in the model test have no "Drafts".
    EXPECT_EQ(
        titles(sidebar.model().entries()).mid(0, 3), (QStringList { "Reception", "Drafts", "My Desk" }));
    // Looks the line up anew and returns a copy, so each call tells the state of that moment.
    const auto drafts = [&] { return sidebar.model().entries()[row(QStringLiteral("Drafts"))]; };
    EXPECT_EQ(drafts().badge, 0);
    ComposeDraft draft;
    draft.id = QStringLiteral("new::1");
    // A copy with another id, so that the two count as separate drafts.
    ComposeDraft other = draft;
    other.id = QStringLiteral("reply::2");
    store.setComposeDrafts({ draft, other });
    EXPECT_EQ(drafts().badge, 2);
    EXPECT_EQ(
        sidebar.model().data(sidebar.model().index(row(QStringLiteral("Drafts"))), Qt::AccessibleTextRole),
        QStringLiteral("Drafts, 2"));
    test::saveScreenshot(sidebar, QStringLiteral("sidebar-drafts-count"));

    // The spy has to exist before the click, since it records just the signals sent after it was
    // made.
    QSignalSpy asked(&sidebar, &SidebarView::draftsRequested);
    const SidebarDestination before = store.destination();
    click(QStringLiteral("Drafts"));
    ASSERT_EQ(asked.size(), 1);
    const QRect line = sidebar.list().visualRect(sidebar.model().index(row(QStringLiteral("Drafts"))));
    // The signal carries the lower left corner of the line in screen coordinates, so whoever shows
    // the list can place it there without knowing the sidebar's layout.
    EXPECT_EQ(asked.first().first().toPoint(), sidebar.list().viewport()->mapToGlobal(line.bottomLeft()));
    EXPECT_EQ(store.destination(), before);

    // Navigating also moves the list's current line, so one step down from Reception arrives at
    // "Drafts".
    store.navigate(SidebarDestination::reception());
    QTest::keyClick(&sidebar.list(), Qt::Key_Down);
    EXPECT_EQ(sidebar.list().currentIndex().row(), row(QStringLiteral("Drafts")));
    QTest::keyClick(&sidebar.list(), Qt::Key_Return);
    // One request came from the click, so a total of 2 means that the arrow and Enter together
    // added exactly one.
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(store.destination(), SidebarDestination::reception());
}

TEST_F(SidebarViewTest, TrayMenusOfferDeletingOnlyCustomTrays)
{
    const DeskTray system = tray(QStringLiteral("default::in_tray"), QStringLiteral("In Tray"), true);
    const DeskTray custom = tray(QStringLiteral("custom-1"), QStringLiteral("R&D"), false);
    // The menus are made without a parent, so no widget would delete them; the test owns them.
    const std::unique_ptr<QMenu> systemMenu(sidebar.trayMenu(system, nullptr));
    const std::unique_ptr<QMenu> customMenu(sidebar.trayMenu(custom, nullptr));
    const auto texts = [](const QMenu& menu) {
        QStringList result;
        for (const QAction* action : menu.actions())
            result.append(action->text());
        return result;
    };
    EXPECT_EQ(texts(*systemMenu), QStringList { "Edit Tray…" });
    EXPECT_EQ(texts(*customMenu), (QStringList { "Edit Tray…", "Delete Tray" }));
    EXPECT_FALSE(customMenu->actions()[1]->icon().isNull());
    // The custom tray was never given to the store. The entry passes on the tray that the menu was
    // made for, and the store then holds it as the one being edited.
    customMenu->actions()[0]->trigger();
    EXPECT_EQ(store.editingTray(), custom);
}

// A desk counts as shared when it is marked so or when it has more than one member; either one is
// enough. The number is that of the members, so a shared desk without any says "0 people", and
// exactly one gives the singular "1 person".
TEST(DeskSwitcherTest, SubtitleSaysWhetherTheDeskIsShared)
{
    const DeskMember me { QStringLiteral("me"), QStringLiteral("d"), QStringLiteral("Me"), {}, true };
    const DeskMember ann { QStringLiteral("ann"), QStringLiteral("d"), QStringLiteral("Ann"), {}, false };
    Desk privateDesk { QStringLiteral("d"), QStringLiteral("Desk"), {}, {}, false, 0 };
    Desk sharedDesk = privateDesk;
    sharedDesk.isShared = true;
    struct Row {
        const char* name;
        Desk desk;
        QList<DeskMember> members;
        const char* subtitle;
    };
    const Row rows[] = {
        { "one private member", privateDesk, { me }, "Private Desk" },
        { "two members on an unshared desk", privateDesk, { me, ann }, "Shared · 2 people" },
        { "a shared desk without members yet", sharedDesk, {}, "Shared · 0 people" },
        { "a shared desk with one member", sharedDesk, { me }, "Shared · 1 person" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DeskSwitcherButton::subtitle(row.desk, row.members), QString::fromUtf8(row.subtitle));
    }
}

TEST_F(SidebarViewTest, TheDeskMenuChecksTheActiveDeskAndNamesItsEntries)
{
    const Desk main { QStringLiteral("default"), QStringLiteral("Main Desk"), QStringLiteral("tray.2"),
        QStringLiteral("#2563EB"), false, 0 };
    // The colour is no valid hex value, so the sidebar has to cope with one when it draws this
    // desk.
    const Desk lab { QStringLiteral("lab"), QStringLiteral("R&D"), QStringLiteral("folder"),
        QStringLiteral("nonsense"), true, 1 };
    store.setDesks({ main, lab });
    store.setActiveDeskID(QStringLiteral("lab"));
    // Writes down each entry with a mark for a checked one and for bold text, and reads the menu
    // afresh on every call, so the same lambda serves before and after the active desk changes.
    const auto entries = [&] {
        QStringList result;
        for (const QAction* action : sidebar.switcher().deskMenu().actions())
            result.append(action->isSeparator()
                    ? QStringLiteral("—")
                    : action->text() + (action->isChecked() ? QStringLiteral(" ✓") : QString())
                        + (action->font().bold() ? QStringLiteral(" (bold)") : QString()));
        return result;
    };
    // A menu takes a single ampersand as the mark of a shortcut key, so "R&D" must reach it as
    // "R&&D" to be shown right. The check mark and the bold text go to the active desk alone.
    EXPECT_EQ(entries(),
        (QStringList {
            "Main Desk", "R&&D ✓ (bold)", "—", "Edit \"R&&D\"…", "New Desk…", "Manage Desks && Team…" }));
    test::saveScreenshot(sidebar, QStringLiteral("sidebar-shared-desk"));
    QMenu& menu = sidebar.switcher().deskMenu();
    // popup() returns at once, where exec() would hold the test until somebody closed the menu.
    menu.popup(sidebar.mapToGlobal(QPoint(10, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    test::saveScreenshot(menu, QStringLiteral("sidebar-desk-menu"));
    menu.hide();

    // No desk has this id. None is checked then, while the edit entry and the button's name fall
    // back to the first desk.
    store.setActiveDeskID(QStringLiteral("gone"));
    EXPECT_EQ(entries(),
        (QStringList {
            "Main Desk", "R&&D", "—", "Edit \"Main Desk\"…", "New Desk…", "Manage Desks && Team…" }));
    EXPECT_EQ(sidebar.switcher().accessibleName(), QStringLiteral("Main Desk"));

    // Entries are taken by position: two desks, a separator and the edit entry come first, so 4 is
    // "New Desk…" and 5 is "Manage Desks && Team…". Another desk in this test would shift both.
    sidebar.switcher().deskMenu().actions()[4]->trigger();
    EXPECT_TRUE(store.showAddDeskSheet());
    sidebar.switcher().deskMenu().actions()[5]->trigger();
    // Managing desks runs the same callback as the sidebar's "Settings…" line.
    EXPECT_EQ(settingsOpened, 1);
}

}  // namespace
}  // namespace kaplo
