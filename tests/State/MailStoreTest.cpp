#include "State/MailStore.h"

#include "support/MailStoreHarness.h"

#include <QMetaProperty>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::MailStoreHarness;

DeskTray trayNamed(const QString& id, TrayKind kind)
{
    DeskTray tray;
    tray.id = id;
    tray.kind = kind;
    return tray;
}

Desk deskNamed(const QString& id)
{
    Desk desk;
    desk.id = id;
    desk.name = id.toUpper();
    return desk;
}

TEST(MailStoreTest, AFreshStoreHasItsInitialValuesAndWritesNothing)
{
    MailStoreHarness harness;
    const MailStore& store = harness.store();

    EXPECT_EQ(store.destination(), SidebarDestination::myDeskOverview());
    EXPECT_TRUE(store.isOnline());
    EXPECT_EQ(store.activeResponsibilityFilter(), ResponsibilityScope::unassigned);
    EXPECT_EQ(store.dashboard().receptionCount + store.dashboard().cabinetCount
            + store.dashboard().totalNeedsAction + store.dashboard().totalWaitingOn
            + store.dashboard().totalDeferred,
        0);
    EXPECT_TRUE(store.dashboard().trayMetrics.isEmpty());
    EXPECT_EQ(store.activeDeskID(), QStringLiteral("default"));
    EXPECT_TRUE(store.desks().isEmpty());
    EXPECT_EQ(store.activeCelebration(), std::nullopt);
    EXPECT_FALSE(store.composerContext().has_value());
    EXPECT_EQ(store.dockBadgeMode(), DockBadgeMode::receptionAndAction);
    EXPECT_EQ(store.newMailSoundName(), QStringLiteral("Glass"));

    harness.destroyStore();
    EXPECT_TRUE(harness.settings()->allKeys().isEmpty());
    EXPECT_TRUE(harness.desktop().badgeCounts.isEmpty());
    EXPECT_TRUE(harness.desktop().sounds.isEmpty());
    EXPECT_EQ(harness.desktop().permissionRequests, 0);
}

// Assigning every property the value it holds: only `dashboard` and `composerContext`, which have no
// value equality, announce it.
TEST(MailStoreTest, AssigningAnUnchangedValueAnnouncesNothing)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();
    store.setComposerContext(MailStore::ComposerContext::newMessage(std::nullopt));
    const QMetaObject& meta = MailStore::staticMetaObject;
    int checked = 0;
    for (int index = meta.propertyOffset(); index < meta.propertyCount(); ++index) {
        const QMetaProperty property = meta.property(index);
        SCOPED_TRACE(property.name());
        ASSERT_TRUE(property.hasNotifySignal());
        QSignalSpy spy(&store, property.notifySignal());
        ASSERT_TRUE(property.write(&store, property.read(&store)));
        const bool announcesEveryAssignment
            = QByteArray(property.name()) == "dashboard" || QByteArray(property.name()) == "composerContext";
        EXPECT_EQ(spy.count(), announcesEveryAssignment ? 1 : 0);
        ++checked;
    }
    EXPECT_GE(checked, 68);  // every observable property of the state object
}

// An account's newer failure replaces its older one and a good sync of it takes it away; the other
// notices stay, and a text already shown moves to the top instead of showing twice.
TEST(MailStoreTest, NoticesOfAnAccountFollowItsLatestSync)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();
    const QUuid ann = QUuid::createUuid();
    const QUuid bob = QUuid::createUuid();
    store.postNotice(QStringLiteral("ann: Connection refused"), ann);
    store.postNotice(QStringLiteral("Team Sync: restarting"));
    store.postNotice(QStringLiteral("bob: Connection refused"), bob);
    store.postNotice(QStringLiteral("ann: Login failed"), ann);
    store.postNotice(QStringLiteral("Team Sync: restarting"));
    const auto texts = [&] {
        QStringList shown;
        for (const MailStore::Notice& notice : store.notices())
            shown.append(notice.text);
        return shown;
    };
    EXPECT_EQ(
        texts(), QStringList({ "Team Sync: restarting", "ann: Login failed", "bob: Connection refused" }));

    // A message that cannot be read for the failure the sync met repeats its text: one notice, still the
    // account's.
    store.postNotice(QStringLiteral("ann: Login failed"));
    EXPECT_EQ(
        texts(), QStringList({ "ann: Login failed", "Team Sync: restarting", "bob: Connection refused" }));

    store.dismissAccountNotices(ann);
    EXPECT_EQ(texts(), QStringList({ "Team Sync: restarting", "bob: Connection refused" }));
    store.dismissNotice(store.notices().first().id);
    EXPECT_EQ(store.bannerError(), QStringLiteral("bob: Connection refused"));
}

TEST(MailStoreTest, AChangedValueIsAnnouncedOnce)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();
    QSignalSpy banner(&store, &MailStore::bannerErrorChanged);
    QSignalSpy selection(&store, &MailStore::selectedMessageIDsChanged);
    QSignalSpy syncStates(&store, &MailStore::syncStatesChanged);

    store.setBannerError(QStringLiteral("Database write error: disk full"));
    store.setBannerError(QStringLiteral("Database write error: disk full"));
    store.setBannerError(std::nullopt);
    store.setSelectedMessageIDs({ QStringLiteral("a"), QStringLiteral("b") });
    store.setSelectedMessageIDs({ QStringLiteral("b"), QStringLiteral("a") });
    const QUuid account = QUuid::createUuid();
    store.setSyncStates({ { account, SyncState::syncing(QStringLiteral("Inbox")) } });
    store.setSyncStates({ { account, SyncState::syncing(QStringLiteral("Sent")) } });

    EXPECT_EQ(banner.count(), 2);
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(syncStates.count(), 2);
}

TEST(MailStoreTest, EverySettingIsWrittenOnEveryAssignmentAndReadAtTheNextStart)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();
    QSignalSpy compactRows(&store, &MailStore::compactRowsChanged);

    store.setCompactRows(false);
    store.setActiveDeskID(QStringLiteral("default"));
    store.setEnableNotifications(false);
    store.setSaveSentToIMAP(false);
    store.setBlockRemoteImagesByDefault(false);
    store.setArchiveOnServerWhenFiling(true);
    store.setEnableActionSounds(false);
    store.setEnableCelebrationAnimations(false);
    store.setHasCompletedOnboarding(true);
    store.setNewMailSoundName(QStringLiteral("Ping"));
    store.setActionSoundName(QStringLiteral("Tink"));
    store.setCelebrationSoundName(QStringLiteral("None"));
    store.setDockBadgeMode(DockBadgeMode::actionRequiredOnly);
    store.setGoogleOAuthClientID(QStringLiteral("g-client"));
    store.setMicrosoftOAuthClientID(QStringLiteral("m-client"));
    EXPECT_EQ(compactRows.count(), 0);

    harness.restart();
    const auto settings = harness.settings();
    EXPECT_EQ(settings->value(QStringLiteral("kaplo.compactRows")).toString(), QStringLiteral("false"));
    EXPECT_EQ(settings->value(QStringLiteral("kaplo.activeDeskID")).toString(), QStringLiteral("default"));
    EXPECT_EQ(
        settings->value(QStringLiteral("kaplo.dockBadgeMode")).toString(), QStringLiteral("action_required"));
    EXPECT_EQ(
        settings->value(QStringLiteral("kaplo.onboarding.completed")).toString(), QStringLiteral("true"));
    const MailStore& restarted = harness.store();
    EXPECT_FALSE(restarted.enableNotifications());
    EXPECT_FALSE(restarted.saveSentToIMAP());
    EXPECT_FALSE(restarted.blockRemoteImagesByDefault());
    EXPECT_TRUE(restarted.archiveOnServerWhenFiling());
    EXPECT_FALSE(restarted.enableActionSounds());
    EXPECT_FALSE(restarted.enableCelebrationAnimations());
    EXPECT_TRUE(restarted.hasCompletedOnboarding());
    EXPECT_EQ(restarted.newMailSoundName(), QStringLiteral("Ping"));
    EXPECT_EQ(restarted.actionSoundName(), QStringLiteral("Tink"));
    EXPECT_EQ(restarted.celebrationSoundName(), QStringLiteral("None"));
    EXPECT_EQ(restarted.dockBadgeMode(), DockBadgeMode::actionRequiredOnly);
    EXPECT_EQ(restarted.googleOAuthClientID(), QStringLiteral("g-client"));
    EXPECT_EQ(restarted.microsoftOAuthClientID(), QStringLiteral("m-client"));
}

TEST(MailStoreTest, NotificationsSwitchedOnAskForPermissionEveryTime)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();

    store.setEnableNotifications(false);
    EXPECT_EQ(harness.desktop().permissionRequests, 0);
    store.setEnableNotifications(true);
    store.setEnableNotifications(true);
    EXPECT_EQ(harness.desktop().permissionRequests, 2);
}

TEST(MailStoreTest, TheBadgeCountsWhatItsModeSaysAtOnce)
{
    struct Row {
        DockBadgeMode mode;
        qint64 count;
    };
    const Row rows[] = {
        { DockBadgeMode::off, 0 },
        { DockBadgeMode::receptionOnly, 3 },
        { DockBadgeMode::actionRequiredOnly, 4 },
        { DockBadgeMode::receptionAndAction, 7 },
    };
    MailStoreHarness harness;
    MailStore& store = harness.store();
    DeskDashboardSnapshot dashboard;
    dashboard.receptionCount = 3;
    dashboard.totalNeedsAction = 4;
    dashboard.totalWaitingOn = 5;
    dashboard.cabinetCount = 6;
    store.setDashboard(dashboard);
    for (const Row& row : rows) {
        SCOPED_TRACE(toString(row.mode).toStdString());
        harness.desktop().badgeCounts.clear();
        store.setDockBadgeMode(row.mode);
        EXPECT_EQ(harness.desktop().badgeCounts, QList<qint64> { row.count });
        EXPECT_EQ(
            harness.settings()->value(QStringLiteral("kaplo.dockBadgeMode")).toString(), toString(row.mode));
    }
    // The same mode again refreshes the badge again.
    store.setDockBadgeMode(DockBadgeMode::receptionAndAction);
    EXPECT_EQ(harness.desktop().badgeCounts, (QList<qint64> { 7, 7 }));
}

TEST(MailStoreTest, ActiveDeskFallsBackToTheFirstDeskThenTheBuiltInOne)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();
    EXPECT_EQ(store.activeDesk(), Desk::defaultDesk());
    EXPECT_EQ(store.activeDesk().name, QStringLiteral("Main Desk"));

    store.setDesks({ deskNamed(QStringLiteral("desk_a")), deskNamed(QStringLiteral("desk_b")) });
    store.setActiveDeskID(QStringLiteral("desk_b"));
    EXPECT_EQ(store.activeDesk().id, QStringLiteral("desk_b"));
    store.setActiveDeskID(QStringLiteral("desk_gone"));
    EXPECT_EQ(store.activeDesk().id, QStringLiteral("desk_a"));
}

TEST(MailStoreTest, AnySyncingCountsOnlyConnectingAndSyncing)
{
    struct Row {
        const char* name;
        QList<SyncState> states;
        bool syncing;
    };
    const Row rows[] = {
        { "no accounts", {}, false },
        { "listening and failed",
            { SyncState::listening(), SyncState::error(QStringLiteral("x")), SyncState::idle() }, false },
        { "one connecting", { SyncState::listening(), SyncState::connecting() }, true },
        { "one syncing without text",
            { SyncState::error(QStringLiteral("x")), SyncState::syncing(QString()) }, true },
    };
    MailStoreHarness harness;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MailStore::SyncStates states;
        for (const SyncState& state : row.states)
            states.insert(QUuid::createUuid(), state);
        harness.store().setSyncStates(states);
        EXPECT_EQ(harness.store().anySyncing(), row.syncing);
    }
}

TEST(MailStoreTest, TrayLookupsFindSlugsOnAnyDesk)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();
    EXPECT_EQ(store.resolvedTrayID(QStringLiteral("ticket")), QStringLiteral("in_tray"));
    EXPECT_EQ(store.tray(std::nullopt), std::nullopt);
    EXPECT_EQ(store.tray(QStringLiteral("in_tray")), std::nullopt);

    const DeskTray custom = trayNamed(QStringLiteral("desk_x::tray_1a2b3c4d"), TrayKind::custom);
    const DeskTray inTray = trayNamed(QStringLiteral("desk_x::in_tray"), TrayKind::general);
    const DeskTray invoice = trayNamed(QStringLiteral("desk_x::invoice"), TrayKind::invoice);
    store.setTrays({ custom, inTray, invoice });

    EXPECT_EQ(store.tray(QStringLiteral("invoice")), invoice);
    EXPECT_EQ(store.tray(QStringLiteral("desk_x::invoice")), invoice);
    EXPECT_EQ(store.tray(QStringLiteral("holiday")), std::nullopt);
    EXPECT_EQ(store.tray(std::nullopt), inTray);
    EXPECT_EQ(store.resolvedTrayID(QStringLiteral("invoice")), invoice.id);
    EXPECT_EQ(store.resolvedTrayID(QStringLiteral("holiday")), inTray.id);

    store.setTrays({ custom, invoice });
    EXPECT_EQ(store.tray(std::nullopt), custom);
    EXPECT_EQ(store.resolvedTrayID(QStringLiteral("holiday")), QStringLiteral("in_tray"));
}

TEST(MailStoreTest, WorkspaceAndMemberLookups)
{
    MailStoreHarness harness;
    MailStore& store = harness.store();
    BusinessWorkspace work;
    work.id = QStringLiteral("work");
    DeskMember me;
    me.id = QStringLiteral("me::default");
    store.setWorkspaces({ work });
    store.setDeskMembers({ me });

    EXPECT_EQ(store.workspace(QStringLiteral("work")), work);
    EXPECT_EQ(store.workspace(QStringLiteral("personal")), std::nullopt);
    EXPECT_EQ(store.workspace(std::nullopt), std::nullopt);
    EXPECT_EQ(store.member(QStringLiteral("me::default")), me);
    EXPECT_EQ(store.member(std::nullopt), std::nullopt);
}

TEST(MailStoreTest, ComposerContextIdentifiers)
{
    EmailMessage message;
    message.accountID = QUuid(QStringLiteral("{3f2504e0-4f89-11d3-9a0c-0305e82c3301}"));
    message.folderName = QStringLiteral("INBOX");
    message.uid = 42;
    ComposeDraft draft;
    draft.id = QStringLiteral("reply::saved");
    const QString messageID = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301::INBOX::42");

    using Context = MailStore::ComposerContext;
    // Every new message is a draft of its own, whichever the account.
    const Context fresh = Context::newMessage(message.accountID);
    EXPECT_TRUE(fresh.id().startsWith(QStringLiteral("new::")));
    EXPECT_EQ(fresh.id(), fresh.id());
    EXPECT_NE(Context::newMessage(message.accountID).id(), fresh.id());
    EXPECT_NE(Context::newMessage(std::nullopt).id(), Context::newMessage(std::nullopt).id());
    EXPECT_EQ(Context::reply(message).id(), QStringLiteral("reply::") + messageID);
    EXPECT_EQ(Context::reply(message).id(), Context::reply(message).id());
    EXPECT_EQ(Context::replyAll(message).id(), QStringLiteral("replyAll::") + messageID);
    EXPECT_EQ(Context::forward(message).id(), QStringLiteral("forward::") + messageID);
    EXPECT_EQ(Context::resumeDraft(draft).id(), QStringLiteral("reply::saved"));
}

}  // namespace
}  // namespace kaplo
