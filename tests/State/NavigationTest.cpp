// The list's navigation over a small cache of two desks: what each destination, filter and search
// lists, how navigating and switching desks reset the filters and reload, the search's pause in
// typing, the reader kept in step, celebrations and a failing query.

#include "State/MailStore.h"

#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/MailStoreTestPeer.h"
#include "support/StoreTasks.h"
#include "support/TemporaryCache.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using namespace std::chrono_literals;
using test::MailStoreHarness;
using Environment = CorrespondenceEnvironment;
using Visibility = CorrespondenceVisibility;

const QUuid accountID = QUuid::fromString(QStringLiteral("{0B1A7A52-3C2D-4E5F-8A9B-0C1D2E3F4A5B}"));
const QString otherDesk = QStringLiteral("desk_b");
const QString emptyDesk = QStringLiteral("desk_c");

struct Placement {
    QString subject;
    QString deskID;
    Environment environment;
    std::optional<QString> trayID;
    WorkflowStatus status = WorkflowStatus::actionRequired;
    std::optional<QString> workspaceID {};
    Visibility visibility = Visibility::privateOnly;
    ResponsibilityScope responsibility = ResponsibilityScope::unassigned;
};

// UIDs 1 to 9 in this order, each newer than the one before.
const QList<Placement> placements = {
    { "Quarterly invoice reminder", "default", Environment::reception, std::nullopt },
    { "Lunch plans", "default", Environment::reception, std::nullopt, WorkflowStatus::actionRequired,
        std::nullopt, Visibility::sharedOnDesk },
    { "Contract draft", "default", Environment::desk, "in_tray" },
    { "Invoice 42 payment", "default", Environment::desk, "invoice", WorkflowStatus::waitingOn, "work",
        Visibility::sharedOnDesk },
    { "Invoice 43 approval", "default", Environment::desk, "invoice", WorkflowStatus::actionRequired,
        std::nullopt, Visibility::privateOnly, ResponsibilityScope::assignedToMe },
    { "Old invoice archive", "default", Environment::cabinet, "invoice" },
    { "Filed note", "default", Environment::cabinet, "in_tray" },
    { "Other desk hello", otherDesk, Environment::reception, std::nullopt },
    { "Other desk task", otherDesk, Environment::desk, otherDesk + "::in_tray", WorkflowStatus::waitingOn },
};

EmailMessage placed(const Placement& placement, quint32 uid)
{
    EmailMessage message = fixtures::message(accountID, QStringLiteral("INBOX"), uid, placement.subject,
        QStringLiteral("sender%1@example.com").arg(uid), 1'700'000'000 + uid * 60);
    message.isRead = true;
    CorrespondenceWorkflow& workflow = message.workflow;
    workflow.deskID = placement.deskID;
    workflow.environment = placement.environment;
    workflow.trayID = placement.trayID;
    workflow.status = placement.status;
    workflow.workspaceID = placement.workspaceID;
    workflow.visibility = placement.visibility;
    workflow.responsibility = placement.responsibility;
    return message;
}

// Runs one reload and returns when it has ended.
void reload(MailStore& store)
{
    ASSERT_TRUE(test::runToEnd(store.reloadActiveView()));
}

QStringList subjects(const QList<EmailMessage>& messages)
{
    QStringList result;
    for (const EmailMessage& message : messages)
        result.append(message.subject);
    return result;
}

// The harness's store over the nine messages on two desks (and a third desk without mail), with the
// desks, the account and the default desk's trays loaded as start-up would.
class SeededDesks : public ::testing::Test {
protected:
    void SetUp() override
    {
        MailDatabase& database = harness.database();
        database.saveDesk(Desk { otherDesk, "Second Desk", "tray", "#10B981", false, 1 }, true);
        database.saveDesk(Desk { emptyDesk, "Quiet Desk", "tray", "#F59E0B", false, 2 }, true);
        database.saveAccount(fixtures::account(accountID));
        QList<EmailMessage> messages;
        for (qsizetype index = 0; index < placements.size(); ++index)
            messages.append(placed(placements.at(index), static_cast<quint32>(index + 1)));
        database.upsertMessages(messages, Environment::reception);
        store().setDesks(database.loadDesks());
        store().setAccounts(database.loadAccounts());
        store().setTrays(database.loadTrays(QStringLiteral("default")));
    }

    MailStore& store() { return harness.store(); }

    MailStoreHarness harness;
};

TEST_F(SeededDesks, EachDestinationListsItsQueryNewestFirst)
{
    struct Row {
        const char* name;
        SidebarDestination destination;
        QStringList expected;
        QString deskID = QStringLiteral("default");
        QString search {};
        std::optional<WorkflowStatus> trayStatus {};
        std::optional<Visibility> visibility {};
        ResponsibilityScope responsibility = ResponsibilityScope::unassigned;
        std::optional<QString> workspace {};
        std::optional<QString> cabinetTray {};
    };
    const auto reception = SidebarDestination::reception();
    const auto invoiceTray = SidebarDestination::tray(QStringLiteral("invoice"));
    const auto needsAction = SidebarDestination::deskGlobalStatus(WorkflowStatus::actionRequired);
    const auto cabinet = SidebarDestination::filingCabinet();
    const auto overview = SidebarDestination::myDeskOverview();
    const Row rows[] = {
        { "Reception", reception, { "Lunch plans", "Quarterly invoice reminder" } },
        { "Reception shared on the desk", reception, { "Lunch plans" }, "default", {}, {},
            Visibility::sharedOnDesk },
        { "Reception searched", reception, { "Lunch plans" }, "default", "lunch" },
        { "Another desk's Reception", reception, { "Other desk hello" }, otherDesk },
        { "a tray", invoiceTray, { "Invoice 43 approval", "Invoice 42 payment" } },
        { "a tray by status", invoiceTray, { "Invoice 42 payment" }, "default", {},
            WorkflowStatus::waitingOn },
        { "a tray by responsibility", invoiceTray, { "Invoice 43 approval" }, "default", {}, {}, {},
            ResponsibilityScope::assignedToMe },
        { "a tray by workspace", invoiceTray, { "Invoice 42 payment" }, "default", {}, {}, {},
            ResponsibilityScope::unassigned, "work" },
        { "a status across the trays, whatever the responsibility filter", needsAction,
            { "Invoice 43 approval", "Contract draft" }, "default", {}, {}, {},
            ResponsibilityScope::assignedToMe },
        { "the Filing Cabinet, whatever the visibility filter", cabinet,
            { "Filed note", "Old invoice archive" }, "default", {}, {}, Visibility::sharedOnDesk },
        { "the Filing Cabinet's invoice tray", cabinet, { "Old invoice archive" }, "default", {}, {}, {},
            ResponsibilityScope::unassigned, {}, "invoice" },
        { "the overview without a search lists nothing", overview, {} },
        { "the overview with a blank search lists nothing", overview, {}, "default", " \n\t " },
        { "the overview searches the whole desk, whatever the filters", overview,
            { "Old invoice archive", "Invoice 43 approval", "Invoice 42 payment",
                "Quarterly invoice reminder" },
            "default", "  invoice ", WorkflowStatus::waitingOn, Visibility::sharedOnDesk,
            ResponsibilityScope::assignedToMe },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows of the row before must not survive into this one.
        store().setMessages({ placed(placements.first(), 99) });
        store().setActiveDeskID(row.deskID);
        store().setDestination(row.destination);
        store().setSearchText(row.search);
        store().setActiveTrayStatusFilter(row.trayStatus);
        store().setActiveVisibilityFilter(row.visibility);
        store().setActiveResponsibilityFilter(row.responsibility);
        store().setActiveWorkspaceFilterID(row.workspace);
        store().setActiveCabinetTrayFilterID(row.cabinetTray);

        reload(store());

        EXPECT_EQ(subjects(store().messages()), row.expected);
        // A workspace filter restricts the counts as well.
        EXPECT_EQ(store().dashboard().receptionCount, row.workspace ? 0 : row.deskID == "default" ? 2 : 1);
        EXPECT_EQ(store().bannerError(), std::nullopt);
    }
}

TEST(NavigationTest, ListHoldsThe500NewestRows)
{
    MailStoreHarness harness;
    harness.database().saveAccount(fixtures::account(accountID));
    QList<EmailMessage> messages;
    for (quint32 uid = 1; uid <= 520; ++uid)
        messages.append(placed(placements.first(), uid));
    harness.database().upsertMessages(messages, Environment::reception);
    harness.store().setDestination(SidebarDestination::reception());

    reload(harness.store());

    ASSERT_EQ(harness.store().messages().size(), 500);
    EXPECT_EQ(harness.store().messages().first().uid, 520u);
    EXPECT_EQ(harness.store().messages().last().uid, 21u);
    EXPECT_EQ(harness.store().dashboard().receptionCount, 520);
}

// Every reload a navigation step starts must load its final state: each list the store shows on the
// way is the one of the destination reached, and one reload serves all the step's requests.
TEST_F(SeededDesks, NavigatingResetsTheTrayFiltersOutsideTraysAndReloadsOnceWithTheFinalState)
{
    store().navigate(SidebarDestination::tray(QStringLiteral("invoice")));
    store().setActiveTrayStatusFilter(WorkflowStatus::waitingOn);
    store().setActiveVisibilityFilter(Visibility::sharedOnDesk);
    store().setActiveResponsibilityFilter(ResponsibilityScope::sharedWithMe);
    store().setActiveWorkspaceFilterID(QStringLiteral("work"));
    store().setActiveCabinetTrayFilterID(QStringLiteral("invoice"));
    store().setSearchText(QStringLiteral("invoice"));
    reload(store());
    QTest::qWait(200);

    store().setSelectedMessageID(QStringLiteral("some::INBOX::1"));
    store().setSelectedMessageIDs({ QStringLiteral("some::INBOX::1"), QStringLiteral("some::INBOX::2") });
    store().setSelectedMessageDetail(placed(placements.first(), 1));
    store().navigate(SidebarDestination::tray(QStringLiteral("ticket")));
    EXPECT_EQ(store().activeTrayStatusFilter(), WorkflowStatus::waitingOn) << "a tray keeps the tray filters";
    EXPECT_EQ(store().activeVisibilityFilter(), Visibility::sharedOnDesk);
    EXPECT_EQ(store().activeResponsibilityFilter(), ResponsibilityScope::sharedWithMe);
    EXPECT_EQ(store().selectedMessageID(), std::nullopt);
    EXPECT_TRUE(store().selectedMessageIDs().isEmpty());
    EXPECT_EQ(store().selectedMessageDetail(), std::nullopt);
    QTest::qWait(200);

    store().setActiveWorkspaceFilterID(std::nullopt);
    store().setSearchText(QString());
    QTest::qWait(300);
    QList<QStringList> shown;
    QObject::connect(
        &store(), &MailStore::messagesChanged, [&] { shown.append(subjects(store().messages())); });
    QSignalSpy reloads(&store(), &MailStore::dashboardChanged);
    store().navigate(SidebarDestination::reception());

    EXPECT_EQ(store().activeTrayStatusFilter(), std::nullopt);
    EXPECT_EQ(store().activeVisibilityFilter(), std::nullopt);
    EXPECT_EQ(store().activeResponsibilityFilter(), ResponsibilityScope::unassigned);
    EXPECT_EQ(store().activeCabinetTrayFilterID(), QStringLiteral("invoice"))
        << "only the tray filters reset";
    ASSERT_TRUE(QTest::qWaitFor([&] { return reloads.size() >= 1; }, 10'000));
    QTest::qWait(300);
    EXPECT_EQ(reloads.size(), 1) << "the step's five requests share one reload";
    EXPECT_EQ(shown, (QList<QStringList> { { "Lunch plans", "Quarterly invoice reminder" } }));
}

TEST_F(SeededDesks, SwitchingDesksResetsFiltersLoadsTheDesksTraysAndLeavesTrayViews)
{
    QSignalSpy reloads(&store(), &MailStore::dashboardChanged);
    store().switchDesk(QStringLiteral("default"));
    store().switchDesk(QStringLiteral("no_such_desk"));
    QTest::qWait(200);
    EXPECT_EQ(reloads.size(), 0) << "the active desk or an unknown one changes nothing";
    EXPECT_EQ(store().activeDeskID(), QStringLiteral("default"));

    struct Row {
        const char* name;
        SidebarDestination from;
        SidebarDestination expected;
    };
    const Row rows[] = {
        { "a tray falls back to the overview", SidebarDestination::tray(QStringLiteral("invoice")),
            SidebarDestination::myDeskOverview() },
        { "a status falls back to the overview",
            SidebarDestination::deskGlobalStatus(WorkflowStatus::deferred),
            SidebarDestination::myDeskOverview() },
        { "the Filing Cabinet stays", SidebarDestination::filingCabinet(),
            SidebarDestination::filingCabinet() },
        { "Reception stays", SidebarDestination::reception(), SidebarDestination::reception() },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store().switchDesk(QStringLiteral("default"));
        store().setTrays(harness.database().loadTrays(QStringLiteral("default")));
        store().setDestination(row.from);
        store().setActiveTrayStatusFilter(WorkflowStatus::waitingOn);
        store().setActiveVisibilityFilter(Visibility::sharedOnDesk);
        store().setActiveResponsibilityFilter(ResponsibilityScope::assignedToMe);
        store().setActiveCabinetTrayFilterID(QStringLiteral("invoice"));
        store().setActiveWorkspaceFilterID(QStringLiteral("work"));
        store().setSearchText(QStringLiteral("hello"));
        store().setSelectedMessageID(QStringLiteral("some::INBOX::1"));
        store().setSelectedMessageIDs({ QStringLiteral("some::INBOX::1") });
        QTest::qWait(200);

        store().switchDesk(otherDesk);

        EXPECT_EQ(store().activeDeskID(), otherDesk);
        EXPECT_EQ(harness.settings()->value("kaplo.activeDeskID").toString(), otherDesk);
        EXPECT_EQ(store().destination(), row.expected);
        EXPECT_EQ(store().activeTrayStatusFilter(), std::nullopt);
        EXPECT_EQ(store().activeVisibilityFilter(), std::nullopt);
        EXPECT_EQ(store().activeResponsibilityFilter(), ResponsibilityScope::unassigned);
        EXPECT_EQ(store().activeCabinetTrayFilterID(), std::nullopt);
        EXPECT_EQ(store().activeWorkspaceFilterID(), QStringLiteral("work"));
        EXPECT_EQ(store().searchText(), QStringLiteral("hello"));
        EXPECT_EQ(store().selectedMessageID(), std::nullopt);
        EXPECT_TRUE(store().selectedMessageIDs().isEmpty());
        // Both lists, not only the members: the previous row left the other desk's members in place.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !store().deskMembers().isEmpty() && store().deskMembers().first().deskID == otherDesk
                    && !store().trays().isEmpty() && store().trays().first().deskID == otherDesk;
            },
            10'000));
        EXPECT_EQ(store().deskMembers().size(), 1);
        ASSERT_EQ(store().trays().size(), 5);
        EXPECT_EQ(store().trays().first().deskID, otherDesk);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<TraySummaryMetrics>& metrics = store().dashboard().trayMetrics;
                return !metrics.isEmpty() && metrics.first().tray.deskID == otherDesk;
            },
            10'000))
            << "the view shows the new desk";
    }
}

TEST_F(SeededDesks, DestinationTitles)
{
    struct Row {
        SidebarDestination destination;
        QString title;
    };
    const Row rows[] = {
        { SidebarDestination::myDeskOverview(), "Main Desk" },
        { SidebarDestination::reception(), "Main Desk \u00B7 Reception" },
        { SidebarDestination::filingCabinet(), "Main Desk \u00B7 Filing Cabinet" },
        { SidebarDestination::deskGlobalStatus(WorkflowStatus::actionRequired),
            "Main Desk \u00B7 Needs action" },
        { SidebarDestination::deskGlobalStatus(WorkflowStatus::waitingOn), "Main Desk \u00B7 Waiting On" },
        { SidebarDestination::deskGlobalStatus(WorkflowStatus::deferred), "Main Desk \u00B7 Deferred" },
        { SidebarDestination::tray(QStringLiteral("invoice")), "Invoice Tray" },
        { SidebarDestination::tray(QStringLiteral("gone")), "Tray" },
    };
    for (const Row& row : rows) {
        store().setDestination(row.destination);
        EXPECT_EQ(store().currentDestinationTitle(), row.title);
    }
    store().setActiveDeskID(otherDesk);
    store().setDestination(SidebarDestination::reception());
    EXPECT_EQ(store().currentDestinationTitle(), "Second Desk \u00B7 Reception");
}

// Typing "inv" with 50 ms between the keys gives one search, 90 ms after the last key. A machine
// too busy to keep the keys within the pause gets another try, and after three the test is skipped:
// it shows nothing about the pause there.
TEST_F(SeededDesks, TypingReloadsOnceAfterThePause)
{
    store().setDestination(SidebarDestination::reception());
    for (int attempt = 0; attempt < 3; ++attempt) {
        QTest::qWait(300);
        QList<qint64> reloadTimes;
        QElapsedTimer clock;
        clock.start();
        const QMetaObject::Connection connection = QObject::connect(
            &store(), &MailStore::dashboardChanged, [&] { reloadTimes.append(clock.elapsed()); });
        qint64 lastKey = 0;
        qint64 longestGap = 0;
        for (const QString& typed : { QStringLiteral("i"), QStringLiteral("in"), QStringLiteral("inv") }) {
            longestGap = std::max(longestGap, clock.elapsed() - lastKey);
            lastKey = clock.elapsed();
            store().setSearchText(typed);
            if (typed.size() < 3)
                QTest::qWait(50);
        }
        longestGap = lastKey == 0 ? 0 : longestGap;
        QTest::qWait(500);
        QObject::disconnect(connection);
        if (longestGap >= 85)
            continue;
        ASSERT_EQ(reloadTimes.size(), 1);
        EXPECT_GE(reloadTimes.first() - lastKey, 90);
        EXPECT_EQ(subjects(store().messages()), QStringList { "Quarterly invoice reminder" });
        return;
    }
    GTEST_SKIP() << "the machine was too busy to type within the pause";
}

TEST_F(SeededDesks, ReloadBringsTheReaderInStepAndKeepsALoadedBody)
{
    store().setDestination(SidebarDestination::tray(QStringLiteral("invoice")));
    reload(store());
    const EmailMessage row = store().messages().first();
    EmailMessage withBody = row;
    withBody.bodyLoaded = true;
    withBody.textBody = QStringLiteral("The whole body, downloaded.");
    CorrespondenceWorkflow moved = row.workflow;
    moved.status = WorkflowStatus::deferred;

    struct Case {
        const char* name;
        std::optional<QString> selected;
        std::optional<EmailMessage> reader;
        std::optional<QString> expectedBody;
        std::optional<WorkflowStatus> expectedStatus;
    };
    const Case cases[] = {
        { "a loaded body stays, the new status shows", row.id(), withBody, withBody.textBody,
            WorkflowStatus::deferred },
        { "a reader without a body takes the row", row.id(), row, row.textBody, WorkflowStatus::deferred },
        { "an empty reader takes the row", row.id(), std::nullopt, row.textBody, WorkflowStatus::deferred },
        { "a message no longer listed stays as it was", QStringLiteral("gone::INBOX::1"), withBody,
            withBody.textBody, row.workflow.status },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.database().updateWorkflow(row.id(), row.workflow);
        reload(store());
        store().setSelectedMessageID(c.selected);
        store().setSelectedMessageDetail(c.reader);
        harness.database().updateWorkflow(row.id(), moved);

        reload(store());

        EXPECT_EQ(store().selectedMessageID(), c.selected);
        if (!c.reader && c.selected != row.id()) {
            EXPECT_EQ(store().selectedMessageDetail(), std::nullopt);
            continue;
        }
        ASSERT_TRUE(store().selectedMessageDetail());
        EXPECT_EQ(store().selectedMessageDetail()->textBody, c.expectedBody);
        EXPECT_EQ(store().selectedMessageDetail()->workflow.status, c.expectedStatus);
    }
}

TEST_F(SeededDesks, CelebratesClearedCountsOnlyAfterTheFirstView)
{
    store().setEnableCelebrationAnimations(true);
    struct Row {
        const char* name;
        bool bootstrapped;
        qint64 receptionBefore;
        qint64 needsActionBefore;
        QString deskID;  // whose counts the reload loads
        std::optional<QString> celebration;
    };
    const Row rows[] = {
        { "before the first view nothing celebrates", false, 3, 2, emptyDesk, std::nullopt },
        { "the desk and Reception cleared: only the desk", true, 1, 2, emptyDesk, "All Done!" },
        { "nothing needs action but Reception stays", true, 1, 2, otherDesk, std::nullopt },
        { "Reception cleared", true, 3, 0, emptyDesk, "Reception Cleared" },
        { "counts that stay clear", true, 0, 0, emptyDesk, std::nullopt },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.bootstrapped)
            MailStoreTestPeer::setBootstrapped(store());
        store().setActiveCelebration(std::nullopt);
        store().setActiveDeskID(row.deskID);
        DeskDashboardSnapshot before;
        before.receptionCount = row.receptionBefore;
        before.totalNeedsAction = row.needsActionBefore;
        store().setDashboard(before);

        reload(store());

        EXPECT_EQ(
            store().activeCelebration() ? std::optional(store().activeCelebration()->title) : std::nullopt,
            row.celebration);
    }
    // Another desk's counts: switching to (or creating) a clear desk celebrates nothing.
    store().setActiveDeskID(QStringLiteral("default"));
    DeskDashboardSnapshot busy;
    busy.receptionCount = 2;
    busy.totalNeedsAction = 1;
    store().setDashboard(busy);
    store().setActiveDeskID(emptyDesk);
    reload(store());
    EXPECT_FALSE(store().activeCelebration());

    store().setDashboard(busy);
    reload(store());
    ASSERT_TRUE(store().activeCelebration());
    EXPECT_EQ(store().activeCelebration()->subtitle, "Every tray on Quiet Desk is clear.");
}

TEST_F(SeededDesks, AFailingQueryKeepsTheRowsAndShowsItsMessage)
{
    store().setDestination(SidebarDestination::reception());
    reload(store());
    const QList<EmailMessage> shown = store().messages();
    ASSERT_EQ(shown.size(), 2);
    const qsizetype badgesBefore = harness.desktop().badgeCounts.size();
    // Only a search reads the full-text table: the counts still load, the list query fails.
    SqlProbe(harness.cachePath()).exec(QStringLiteral("DROP TABLE messages_fts;"));
    store().setSearchText(QStringLiteral("lunch"));
    harness.database().updateWorkflow(shown.first().id(), [&] {
        CorrespondenceWorkflow filed = shown.first().workflow;
        filed.environment = Environment::cabinet;
        return filed;
    }());

    reload(store());

    EXPECT_EQ(store().messages(), shown);
    ASSERT_TRUE(store().bannerError());
    EXPECT_TRUE(store().bannerError()->startsWith("Database ")) << store().bannerError()->toStdString();
    EXPECT_EQ(store().dashboard().receptionCount, 1) << "the counts were loaded before the list failed";
    EXPECT_EQ(harness.desktop().badgeCounts.size(), badgesBefore) << "the badge waits for a whole reload";
}

}  // namespace
}  // namespace kaplo
