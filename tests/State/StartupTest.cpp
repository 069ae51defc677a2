// Start-up over a cache without accounts (what the user sees first, a stale desk, a failing load) and
// the message a clicked notification opens. With accounts on a real server: StartupIntegrationTest.

#include "State/MailStore.h"

#include "State/Preferences.h"
#include "State/TeamSupport.h"
#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"
#include "support/MailStoreTestPeer.h"
#include "support/StoreTasks.h"
#include "support/SystemEventFakes.h"
#include "support/TemporaryCache.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace kaplo {
namespace {

using test::MailStoreHarness;
using test::runToEnd;

// Start-up installs its network and wake observers as these fakes, counted, so that no test reaches
// the system's.
struct SystemEvents {
    int observersInstalled = 0;

    MailStoreHarness::EnvironmentAdjustment fakes()
    {
        return [this](MailStoreEnvironment& environment) {
            environment.makePathMonitor = [this] {
                ++observersInstalled;
                return std::make_unique<test::FakePathMonitor>();
            };
            environment.makeWakeObserver = [] { return std::make_unique<test::FakeWakeObserver>(); };
        };
    }
};

// What a start-up left behind, as the window sees it.
struct FirstScreen {
    bool welcomeSheet = false;
    bool accountSheet = false;
    QString activeDeskID { QStringLiteral("default") };
    QString storedDeskID { QStringLiteral("unset") };  // the preference after start-up
    bool loaded = true;  // lists filled, the first view loaded, reloads may celebrate, loops running
    int permissionRequests = 1;
    std::optional<QString> bannerContains {};
};

TEST(StartupTest, WhatAStartWithoutAccountsEndsOn)
{
    struct Row {
        const char* name;
        std::function<void(MailStoreHarness&)> prepare;
        FirstScreen expected;
    };
    const auto preference = [](QLatin1StringView key, const QVariant& value) {
        return [key, value](MailStoreHarness& harness) {
            harness.settings()->setValue(key, value);
            harness.restart();
        };
    };
    const Row rows[] = {
        { "a first start: the welcome sheet on the built-in desk", [](MailStoreHarness&) {},
            { .welcomeSheet = true } },
        { "onboarding done, every account removed: the account sheet",
            preference(preferenceKeys::hasCompletedOnboarding, true), { .accountSheet = true } },
        { "a stored desk that is gone: the first desk", preference(preferenceKeys::activeDeskID, "desk_gone"),
            { .welcomeSheet = true, .storedDeskID = "default" } },
        { "no desks at all: the stored desk stays",
            [&](MailStoreHarness& harness) {
                preference(preferenceKeys::activeDeskID, "desk_gone")(harness);
                SqlProbe(harness.cachePath()).exec(QStringLiteral("DELETE FROM desks;"));
            },
            { .welcomeSheet = true, .activeDeskID = "desk_gone", .storedDeskID = "desk_gone" } },
        { "an invite pending after onboarding: the welcome sheet",
            [&](MailStoreHarness& harness) {
                preference(preferenceKeys::hasCompletedOnboarding, true)(harness);
                harness.store().setPendingInviteCode(QStringLiteral("JOIN-42"));
            },
            { .welcomeSheet = true } },
        { "notifications off: no permission asked", preference(preferenceKeys::enableNotifications, false),
            { .welcomeSheet = true, .permissionRequests = 0 } },
        { "the desks cannot be loaded: the banner and nothing else",
            [](MailStoreHarness& harness) {
                SqlProbe(harness.cachePath()).exec(QStringLiteral("DROP TABLE desks;"));
            },
            { .loaded = false, .permissionRequests = 0, .bannerContains = "desks" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SystemEvents events;
        MailStoreHarness harness({}, {}, events.fakes());
        row.prepare(harness);
        MailStore& store = harness.store();
        QSignalSpy dashboards(&store, &MailStore::dashboardChanged);

        ASSERT_TRUE(runToEnd(store.bootstrap()));

        const FirstScreen& expected = row.expected;
        EXPECT_EQ(store.showWelcomeSheet(), expected.welcomeSheet);
        EXPECT_EQ(store.showAddAccountSheet(), expected.accountSheet);
        EXPECT_EQ(store.activeDeskID(), expected.activeDeskID);
        EXPECT_EQ(harness.settings()->value(preferenceKeys::activeDeskID, "unset").toString(),
            expected.storedDeskID);
        EXPECT_EQ(MailStoreTestPeer::hasBootstrapped(store), expected.loaded);
        EXPECT_EQ(MailStoreTestPeer::hasDeferredWakeLoop(store), expected.loaded);
        EXPECT_EQ(events.observersInstalled, expected.loaded ? 1 : 0);
        EXPECT_EQ(dashboards.count(), expected.loaded ? 1 : 0);
        EXPECT_EQ(store.destination(), SidebarDestination::myDeskOverview());
        EXPECT_EQ(!store.trays().isEmpty() && !store.deskMembers().isEmpty(),
            expected.loaded && expected.activeDeskID == "default");
        EXPECT_EQ(static_cast<bool>(harness.desktopServices().manager->onOpenMessageID), expected.loaded);
        EXPECT_EQ(harness.desktop().permissionRequests, expected.permissionRequests);
        if (expected.bannerContains) {
            ASSERT_TRUE(store.bannerError());
            EXPECT_TRUE(store.bannerError()->contains(*expected.bannerContains))
                << store.bannerError()->toStdString();
            EXPECT_TRUE(store.desks().isEmpty());
            EXPECT_TRUE(store.workspaces().isEmpty());
        } else {
            EXPECT_EQ(store.bannerError(), std::nullopt);
            EXPECT_FALSE(store.workspaces().isEmpty());
        }
    }
}

// An Outbox message that no longer decodes is neither dropped nor sent: it is listed, and said.
TEST(StartupTest, AnOutboxMessageThatCannotBeReadIsListedAndSaid)
{
    MailStoreHarness harness;
    OutboxItem item;
    item.id = QStringLiteral("out_damaged");
    item.accountID = QUuid::createUuid();
    item.createdAt = QDateTime::currentDateTimeUtc();
    harness.database().saveOutboxItem(item);
    SqlProbe(harness.cachePath()).exec(QStringLiteral("UPDATE outbox_queue SET draft_json = '{\"to\": [';"));
    MailStore& store = harness.store();

    ASSERT_TRUE(runToEnd(store.bootstrap()));

    ASSERT_EQ(store.outboxItems().size(), 1);
    EXPECT_EQ(store.outboxItems().first().id, item.id);
    EXPECT_TRUE(store.outboxItems().first().unreadable);
    ASSERT_TRUE(store.bannerError());
    EXPECT_TRUE(store.bannerError()->startsWith(QStringLiteral("1 Outbox message")));
    EXPECT_TRUE(store.bannerError()->contains(QStringLiteral("could not be read back and will not be sent")));
}

// A session stored by an earlier run is restored, merged (the team's desk joins the list) and followed
// on the server's event stream with its token, before the first view.
TEST(StartupTest, ARestoredTeamSessionIsMergedAndStreamed)
{
    test::LocalHttpServer server;
    TeamSyncPayload snapshot;
    snapshot.desks = { Desk { "desk_team", "Team Desk", "person.3", "#10B981", true, 3 } };
    server.route("GET", "/v1/sync", test::snapshotReply(snapshot));
    server.route("GET", "/v1/events", test::ScriptedHttpResponse::eventStream());
    SystemEvents events;
    MailStoreHarness harness({}, {}, events.fakes());
    const TeamSession session = test::teamSession(server.url(), QStringLiteral("tok-1"), TeamRole::member);
    TeamSession stored = session;
    stored.token.clear();
    harness.settings()->setValue(QStringLiteral("kaplo.team.sessionMeta"), json::serialize(toJson(stored)));
    harness.teamTokens().save(session);
    harness.restart();
    MailStore& store = harness.store();
    QList<Desk> desksAtFirstView;
    QObject::connect(&store, &MailStore::dashboardChanged, [&] {
        if (desksAtFirstView.isEmpty())
            desksAtFirstView = store.desks();
    });

    ASSERT_TRUE(runToEnd(store.bootstrap()));

    EXPECT_EQ(store.teamSession(), session);
    EXPECT_TRUE(desksAtFirstView.contains(snapshot.desks[0])) << "merged before the first view";
    ASSERT_TRUE(server.waitForStreams(1));
    const QList<test::RecordedHttpRequest> requests = server.requests();
    ASSERT_GE(requests.size(), 2);
    EXPECT_EQ(requests[0].target, "/v1/sync");
    EXPECT_EQ(requests[1].target, "/v1/events");
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer tok-1");
}

// --- A clicked notification ------------------------------------------------------------------------

const QUuid accountID = QUuid::fromString(QStringLiteral("{0C11C4ED-0000-4000-8000-00000000C11C}"));
const QString otherDesk = QStringLiteral("desk_b");

EmailMessage placed(quint32 uid, const QString& deskID, CorrespondenceEnvironment environment,
    std::optional<QString> trayID, WorkflowStatus status = WorkflowStatus::actionRequired)
{
    EmailMessage message = fixtures::message(accountID, QStringLiteral("INBOX"), uid,
        QStringLiteral("Message %1 about the budget").arg(uid), QStringLiteral("sender@example.com"),
        1'700'000'000 + uid);
    message.workflow.deskID = deskID;
    message.workflow.environment = environment;
    message.workflow.trayID = std::move(trayID);
    message.workflow.status = status;
    message.workflow.workspaceID = QStringLiteral("ws_budget");
    return message;
}

class ClickedNotification : public ::testing::Test {
protected:
    ClickedNotification()
    {
        harness.restartWith([this](MailStoreEnvironment& environment) {
            events.fakes()(environment);
            environment.raiseWindow = [this] { ++raised; };
        });
        Desk desk;
        desk.id = otherDesk;
        desk.name = QStringLiteral("Second");
        desk.sortOrder = 5;
        harness.database().saveDesk(desk, true);
        harness.database().saveAccount(fixtures::account(accountID));
        harness.database().upsertMessages(
            {
                placed(1, "default", CorrespondenceEnvironment::reception, std::nullopt),
                placed(2, "default", CorrespondenceEnvironment::desk, "invoice"),
                placed(
                    3, "default", CorrespondenceEnvironment::desk, std::nullopt, WorkflowStatus::waitingOn),
                placed(4, "default", CorrespondenceEnvironment::cabinet, "in_tray"),
                placed(5, otherDesk, CorrespondenceEnvironment::desk, otherDesk + "::in_tray"),
                placed(6, "desk_gone", CorrespondenceEnvironment::reception, std::nullopt),
            },
            CorrespondenceEnvironment::reception);
        // The account goes, its mail stays: start-up then has nothing to sync and the reader nothing to
        // download, and the test stays off the network.
        SqlProbe(harness.cachePath())
            .exec(QStringLiteral("PRAGMA foreign_keys = OFF; DELETE FROM accounts;"));
        EXPECT_TRUE(runToEnd(store().bootstrap()));
    }

    MailStore& store() { return harness.store(); }
    static QString idOf(quint32 uid) { return placed(uid, {}, {}, {}).id(); }
    void click(const QString& messageID)
    {
        harness.desktopServices().notificationCenter->click({ { QStringLiteral("messageID"), messageID } });
    }

    SystemEvents events;
    MailStoreHarness harness;
    int raised = 0;
};

TEST_F(ClickedNotification, OpensTheMessageWhereItStandsOnItsDesk)
{
    struct Row {
        const char* name;
        quint32 uid;
        SidebarDestination destination;
        QString deskID { QStringLiteral("default") };
        bool listed = true;
    };
    const Row rows[] = {
        { "in Reception", 1, SidebarDestination::reception() },
        { "in a tray", 2, SidebarDestination::tray("invoice") },
        { "on the desk without a tray: its status", 3,
            SidebarDestination::deskGlobalStatus(WorkflowStatus::waitingOn) },
        { "in the Filing Cabinet", 4, SidebarDestination::filingCabinet() },
        { "on another desk: that desk", 5, SidebarDestination::tray(otherDesk + "::in_tray"), otherDesk },
        { "on a desk that is gone: the current desk, where it is not listed", 6,
            SidebarDestination::reception(), otherDesk, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int raisedBefore = raised;
        click(idOf(row.uid));

        ASSERT_TRUE(QTest::qWaitFor([&] { return raised > raisedBefore; }, 10'000));
        EXPECT_EQ(store().activeDeskID(), row.deskID);
        EXPECT_EQ(store().destination(), row.destination);
        EXPECT_EQ(store().selectedMessageID(), idOf(row.uid));
        EXPECT_EQ(store().selectedMessageDetail().has_value(), row.listed);
    }
}

TEST_F(ClickedNotification, KeepsTheSearchAndTheWorkspaceFilter)
{
    store().setActiveWorkspaceFilterID(QStringLiteral("ws_budget"));
    store().setSearchText(QStringLiteral("budget"));

    click(idOf(2));

    ASSERT_TRUE(QTest::qWaitFor([&] { return raised == 1; }, 10'000));
    EXPECT_EQ(store().destination(), SidebarDestination::tray("invoice"));
    EXPECT_EQ(store().activeWorkspaceFilterID(), QStringLiteral("ws_budget"));
    EXPECT_EQ(store().searchText(), QStringLiteral("budget"));
    EXPECT_EQ(store().selectedMessageID(), idOf(2));
}

TEST_F(ClickedNotification, ForADeletedMessageDoesNothing)
{
    const SidebarDestination before = store().destination();
    QSignalSpy selections(&store(), &MailStore::selectedMessageIDChanged);

    click(idOf(99));
    // Cache calls run in order: once this reload is through, the click's lookup has been answered.
    ASSERT_TRUE(runToEnd(store().reloadActiveView()));

    EXPECT_EQ(store().destination(), before);
    EXPECT_EQ(selections.count(), 0);
    EXPECT_EQ(raised, 0);
}

TEST_F(ClickedNotification, ReachesNoStoreThatIsGone)
{
    harness.destroyStore();
    click(idOf(1));
    EXPECT_EQ(raised, 0);
}

// Once the start-up is done, a cache the open found due for a full check (here one never checked) is
// read whole in the background: damage the lists read silently reaches the banner, and the file is
// marked for the rebuild at the next start.
TEST(StartupTest, SilentDamageIsFoundInTheBackgroundOnceStartedAndSaid)
{
    const QUuid account = QUuid::createUuid();
    TemporaryCache cache;
    {
        MailDatabase& database = cache.open();
        database.saveAccount(fixtures::account(account));
        QList<EmailMessage> mail;
        for (quint32 uid = 1; uid <= 600; ++uid)
            mail.append(fixtures::message(account, QStringLiteral("INBOX"), uid,
                QStringLiteral("Invoice %1").arg(uid), QStringLiteral("billing@example.com"),
                1'700'000'000 + uid * 60));
        database.upsertMessages(mail, CorrespondenceEnvironment::reception);
    }
    cache.close();
    // Without an account the start-up syncs nothing: the banner is the check's alone.
    cache.sql().exec(QStringLiteral("DELETE FROM accounts;"));
    flipBytesInAMessageIndex(cache.path(), 3);

    SystemEvents events;
    MailStoreHarness harness({}, {}, events.fakes(), {}, cache.path());
    EXPECT_TRUE(harness.database().fullCheckDue());
    ASSERT_TRUE(runToEnd(harness.store().bootstrap()));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return harness.store().bannerError().value_or(QString()).startsWith(
                QStringLiteral("The mail cache is damaged ("));
        },
        20'000))
        << harness.store().bannerError().value_or(QString()).toStdString();
    EXPECT_TRUE(QFileInfo::exists(cache.path() + QStringLiteral("-damaged")));
}

}  // namespace
}  // namespace kaplo
