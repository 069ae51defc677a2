// Desks, members, trays, workspaces, routing rules and signatures as the settings and sheets drive them:
// the identifiers and sort orders they get, input they ignore, what each sends to a local team server
// for each kind of user, where the window goes afterwards, the rules' toasts, signature resolution and
// edit rights, and a cache step that fails part way.

#include "State/MailStore.h"
#include "State/TeamSupport.h"

#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/LocalHttpServer.h"
#include "support/MailStoreHarness.h"
#include "support/StoreTasks.h"
#include "support/TemporaryCache.h"

#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

namespace kaplo {
namespace {

using test::LocalHttpServer;
using test::MailStoreHarness;
using test::ScriptedHttpResponse;
using Operation = std::function<QCoro::Task<>(MailStore&)>;

const QUuid accountID = QUuid::fromString(QStringLiteral("{6F1C2B3A-4D5E-4F60-8172-93A4B5C6D7E8}"));
const QString sharedDesk = QStringLiteral("desk_shared");
const QString privateDesk = QStringLiteral("desk_private");
constexpr qint64 largestSortOrder = std::numeric_limits<qint32>::max();

void run(QCoro::Task<> task)
{
    ASSERT_TRUE(test::runToEnd(std::move(task)));
}

void run(QCoro::Task<bool> task)
{
    ASSERT_TRUE(test::runToEnd(std::move(task)));
}

// An operation whose result the table does not read.
QCoro::Task<> discardResult(QCoro::Task<bool> task)
{
    co_await task;
}

RoutingRule rule(const QString& id, const QString& deskID, const QString& pattern)
{
    return RoutingRule::make(id, deskID, pattern, CorrespondenceEnvironment::cabinet, std::nullopt,
        std::nullopt, fixtures::at(1'700'000'000));
}

EmailSignature signature(const QString& id, const QString& deskID,
    const std::optional<QUuid>& account = std::nullopt, qint64 updated = 1'700'000'000)
{
    EmailSignature signature;
    signature.id = id;
    signature.title = id;
    signature.deskID = deskID;
    signature.accountID = account;
    signature.fullName = QStringLiteral("Ann Lee");
    signature.updatedAt = fixtures::at(updated);
    return signature;
}

TeamSession session(const QString& serverURL, TeamRole role)
{
    return TeamSession { serverURL, QStringLiteral("team-token"),
        TeamUser { QStringLiteral("u1"), QStringLiteral("o1"), QStringLiteral("Ann"),
            QStringLiteral("ann@example.com"), role },
        TeamOrg { QStringLiteral("o1"), QStringLiteral("Lee & Co") } };
}

// The harness's store over the built-in desk, a shared and a private desk (each with its built-in trays,
// a custom tray and a rule), a shared account on the shared desk and two signatures, loaded as start-up
// would, the built-in desk active.
struct SeededStore {
    SeededStore()
    {
        MailDatabase& database = harness.database();
        database.saveDesk(Desk { sharedDesk, "Team Desk", "person.3", "#10B981", true, 1 }, true);
        database.saveDesk(Desk { privateDesk, "My Desk", "tray", "#F59E0B", false, 2 }, true);
        for (const QString& deskID : { sharedDesk, privateDesk }) {
            database.saveTray(DeskTray { deskID + "::tray_custom", deskID, "Projects", "folder", "#000000",
                TrayKind::custom, 5, false });
            database.saveRoutingRule(rule("rule_" + deskID, deskID, "news@" + deskID + ".example"));
        }
        IMAPAccount shared = fixtures::account(accountID, sharedDesk);
        shared.defaultIncomingVisibility = CorrespondenceVisibility::sharedOnDesk;
        database.saveAccount(shared);
        database.saveSignature(signature("sig_shared", sharedDesk));
        database.saveSignature(signature("sig_private", privateDesk));
        loadAsStartUp();
    }

    void loadAsStartUp()
    {
        MailDatabase& database = harness.database();
        store().setDesks(database.loadDesks());
        store().setAccounts(database.loadAccounts());
        store().setWorkspaces(database.loadWorkspaces());
        store().setRoutingRules(database.loadRoutingRules());
        store().setSignatures(database.loadSignatures());
        store().setActiveDeskID(QStringLiteral("default"));
        store().setTrays(database.loadTrays(store().activeDeskID()));
        store().setDeskMembers(database.loadDeskMembers(store().activeDeskID()));
    }

    void activate(const QString& deskID)
    {
        store().setActiveDeskID(deskID);
        store().setTrays(harness.database().loadTrays(deskID));
        store().setDeskMembers(harness.database().loadDeskMembers(deskID));
    }

    DeskTray trayOf(const QString& deskID, const QString& id)
    {
        for (const DeskTray& tray : harness.database().loadTrays(deskID))
            if (tray.id == id)
                return tray;
        ADD_FAILURE() << "no tray " << id.toStdString();
        return {};
    }

    Desk desk(const QString& id)
    {
        for (const Desk& desk : store().desks())
            if (desk.id == id)
                return desk;
        ADD_FAILURE() << "no desk " << id.toStdString();
        return {};
    }

    MailStore& store() { return harness.store(); }

    MailStoreHarness harness;
};

class Administration : public ::testing::Test, protected SeededStore { };

// --- Identifiers and sort orders ------------------------------------------------------------------------

TEST_F(Administration, NewItemsTakeTheirIdentifierAndTheNextSortOrder)
{
    struct Kind {
        const char* name;
        std::function<void(MailStore&, const QList<qint64>&)> setLoaded;
        Operation add;
        // The id and sort order of the item named "New" in the cache, if any.
        std::function<std::optional<std::pair<QString, qint64>>(MailDatabase&)> stored;
        QString idPattern;
    };
    const auto named = [](const auto& list) -> std::optional<std::pair<QString, qint64>> {
        for (const auto& item : list)
            if (item.name == "New")
                return std::pair { item.id, item.sortOrder };
        return std::nullopt;
    };
    const Kind desks { "desk",
        [](MailStore& store, const QList<qint64>& orders) {
            QList<Desk> list;
            for (qint64 order : orders)
                list.append(Desk { QStringLiteral("d%1").arg(order), "D", "", "", false, order });
            store.setDesks(list);
        },
        [](MailStore& store) { return store.createDesk(" New\n", "tray", "#123456", false); },
        [&](MailDatabase& database) { return named(database.loadDesks()); }, "^desk_[0-9a-f]{8}$" };
    const Kind trays { "tray",
        [](MailStore& store, const QList<qint64>& orders) {
            QList<DeskTray> list;
            for (qint64 order : orders)
                list.append(DeskTray { QStringLiteral("t%1").arg(order), "default", "T", "", "",
                    TrayKind::custom, order, false });
            store.setTrays(list);
        },
        [](MailStore& store) { return store.addCustomTray("\tNew ", "folder", "#123456"); },
        [&](MailDatabase& database) { return named(database.loadTrays("default")); },
        "^default::tray_[0-9a-f]{8}$" };
    const Kind workspaces { "workspace",
        [](MailStore& store, const QList<qint64>& orders) {
            QList<BusinessWorkspace> list;
            for (qint64 order : orders)
                list.append(BusinessWorkspace { QStringLiteral("w%1").arg(order), "W", "", "", order });
            store.setWorkspaces(list);
        },
        [](MailStore& store) { return store.addWorkspace("New", "briefcase", "#123456"); },
        [&](MailDatabase& database) { return named(database.loadWorkspaces()); }, "^ws_[0-9a-f]{8}$" };

    struct Row {
        const Kind& kind;
        QList<qint64> loaded;
        std::optional<qint64> expected;  // none: refused
    };
    const Row rows[] = {
        { desks, {}, 1 },
        { desks, { 0 }, 1 },
        { desks, { 0, 1, 4 }, 5 },
        { desks, { 0, largestSortOrder - 1 }, largestSortOrder },
        { desks, { 0, largestSortOrder }, std::nullopt },
        { trays, {}, 5 },
        { trays, { 0, 1, 2, 3, 4 }, 5 },
        { trays, { 0, 1, 2, 3, 4, 9 }, 10 },
        { trays, { largestSortOrder }, std::nullopt },
        { workspaces, {}, 2 },
        { workspaces, { 0, 1 }, 2 },
        { workspaces, { 0, 1, 7 }, 8 },
        { workspaces, { 1, largestSortOrder }, std::nullopt },
    };
    for (const Row& row : rows) {
        MailStoreHarness fresh;
        SCOPED_TRACE(::testing::Message() << row.kind.name << " after " << row.loaded.size() << " loaded");
        row.kind.setLoaded(fresh.store(), row.loaded);
        run(row.kind.add(fresh.store()));
        const auto stored = row.kind.stored(fresh.database());
        if (!row.expected) {
            EXPECT_FALSE(stored) << "nothing is stored rather than a cut sort order";
            ASSERT_TRUE(fresh.store().bannerError());
            EXPECT_TRUE(fresh.store().bannerError()->contains("2,147,483,647"));
            continue;
        }
        ASSERT_TRUE(stored);
        EXPECT_TRUE(QRegularExpression(row.kind.idPattern).match(stored->first).hasMatch())
            << stored->first.toStdString();
        EXPECT_EQ(stored->second, *row.expected);
        EXPECT_FALSE(fresh.store().bannerError());
    }
}

TEST_F(Administration, MembersGetAnUpperCaseUUIDAndRulesFromSendersARuleID)
{
    run(store().addDeskMember(" Bo Chen ", " bo@example.com\n"));
    const auto members = harness.database().loadDeskMembers("default");
    const auto added = std::find_if(
        members.cbegin(), members.cend(), [](const DeskMember& member) { return member.name == "Bo Chen"; });
    ASSERT_NE(added, members.cend());
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").match(added->id).hasMatch())
        << added->id.toStdString();
    EXPECT_EQ(added->email, "bo@example.com");
    EXPECT_FALSE(added->isCurrentUser);
    EXPECT_EQ(store().deskMembers(), members);

    run(store().createRuleFromSender(fixtures::message(accountID, "INBOX", 1, "Hi", "x@y.example", 1), false,
        std::nullopt, CorrespondenceEnvironment::cabinet));
    ASSERT_FALSE(store().routingRules().isEmpty());
    EXPECT_TRUE(QRegularExpression("^rule_[0-9a-f]{8}$").match(store().routingRules().first().id).hasMatch());
}

// --- Ignored input ----------------------------------------------------------------------------------------

TEST_F(Administration, BlankNamesAndProtectedItemsChangeNothingAndSayNothing)
{
    const Desk builtIn = Desk::defaultDesk();
    const DeskTray inTray = trayOf("default", "in_tray");
    const BusinessWorkspace work = store().workspaces().last();
    DeskMember me;
    for (const DeskMember& member : store().deskMembers())
        if (member.isCurrentUser)
            me = member;
    ASSERT_TRUE(me.isCurrentUser) << "the built-in desk has its current-user member";
    const QString blank = QStringLiteral(" \n\t ");
    struct Row {
        const char* name;
        Operation operation;
    };
    const Row rows[] = {
        { "a desk without a name", [&](MailStore& s) { return s.createDesk(blank, "tray", "#000", true); } },
        { "renaming a desk to nothing",
            [&](MailStore& s) { return s.updateDesk(builtIn, blank, "", "", true); } },
        { "deleting the built-in desk",
            [&](MailStore& s) {
                Desk shared = builtIn;
                shared.isShared = true;
                return s.deleteDesk(shared);
            } },
        { "a member without a name", [&](MailStore& s) { return s.addDeskMember(blank, "bo@example.com"); } },
        { "deleting the current-user member", [&](MailStore& s) { return s.deleteDeskMember(me); } },
        { "a tray without a name", [&](MailStore& s) { return s.addCustomTray(blank, "folder", "#000"); } },
        { "renaming a tray to nothing", [&](MailStore& s) { return s.updateTray(inTray, blank, "", ""); } },
        { "deleting a system tray", [&](MailStore& s) { return s.deleteCustomTray(inTray); } },
        { "a workspace without a name", [&](MailStore& s) { return s.addWorkspace(blank, "", ""); } },
        { "renaming a workspace to nothing",
            [&](MailStore& s) { return s.updateWorkspace(work, blank, "", ""); } },
    };
    LocalHttpServer team;
    store().setTeamSession(session(team.url(), TeamRole::admin));
    MailDatabase& database = harness.database();
    const auto cacheState = [&] {
        return std::tuple { database.loadDesks(), database.loadTrays("default"), database.loadWorkspaces(),
            database.loadDeskMembers("default") };
    };
    const auto before = cacheState();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QSignalSpy dashboards(&store(), &MailStore::dashboardChanged);
        run(row.operation(store()));
        EXPECT_EQ(cacheState(), before);
        EXPECT_FALSE(store().bannerError());
        EXPECT_EQ(dashboards.count(), 0) << "not even the view is reloaded";
    }
    EXPECT_TRUE(team.requests().isEmpty());

    run(store().updateTray(inTray, " Inbox ", "tray.full", "#FF0000"));
    const DeskTray renamed = trayOf("default", "in_tray");
    EXPECT_EQ(renamed.name, "Inbox");
    EXPECT_EQ(renamed.iconName, "tray.full");
    EXPECT_EQ(std::tuple(renamed.kind, renamed.sortOrder, renamed.isSystem),
        std::tuple(inTray.kind, inTray.sortOrder, true));
}

// --- The team mirror --------------------------------------------------------------------------------------

// Each operation once without a team session, as a member and as an administrator, against a local team
// server that accepts and one that fails: only the administrator's rows send, exactly the call given (it
// waits in the team outbox while the server fails); every run ends as it would without a server.
TEST(TeamMirror, OnlyAdministratorsSendSharedChanges)
{
    struct Row {
        const char* name;
        std::function<void(SeededStore&)> prepare;
        Operation operation;
        QByteArray method;  // empty: nothing is ever sent
        QString path;  // a pattern
        std::function<bool(MailStore&)> ended;
        const char* adminNotice = nullptr;  // how the administrator's banner begins
    };
    const auto anything = [](MailStore&) { return true; };
    const auto signatureToast
        = [](MailStore& store) { return store.undoToastMessage() == "Signature saved"; };
    const Row rows[] = {
        { "a shared desk is created", {}, [](MailStore& s) { return s.createDesk("Ops", "", "", true); },
            "PUT", "^/v1/desks/desk_[0-9a-f]{8}$",
            [](MailStore& s) {
                return s.activeDeskID().startsWith("desk_") && s.activeDesk().name == "Ops";
            } },
        { "a private desk is created", {}, [](MailStore& s) { return s.createDesk("Own", "", "", false); },
            "", "", [](MailStore& s) { return s.activeDesk().name == "Own"; } },
        { "a desk is shared", {},
            [](MailStore& s) { return s.updateDesk(s.desks().at(2), "Mine", "", "", true); }, "PUT",
            "^/v1/desks/desk_private$", anything },
        // The server has no way to take a shared account back: the administrator is told so.
        { "a shared desk is made private, which leaves its shared account with the team", {},
            [](MailStore& s) { return s.updateDesk(s.desks().at(1), "Ours", "", "", false); }, "", "",
            anything,
            "ann@example.com is no longer shared from here, but the team's members keep the mailbox." },
        { "a shared desk is deleted", {}, [](MailStore& s) { return s.deleteDesk(s.desks().at(1)); },
            "DELETE", "^/v1/desks/desk_shared$", [](MailStore& s) { return s.desks().size() == 2; } },
        { "a private desk is deleted", {}, [](MailStore& s) { return s.deleteDesk(s.desks().at(2)); }, "", "",
            [](MailStore& s) { return s.desks().size() == 2; } },
        { "a member is added", {}, [](MailStore& s) { return s.addDeskMember("Bo", "", sharedDesk); }, "", "",
            anything },
        { "a tray is added to a shared desk", [](SeededStore& f) { f.activate(sharedDesk); },
            [](MailStore& s) { return s.addCustomTray("Leads", "", ""); }, "PUT",
            "^/v1/trays/desk_shared::tray_[0-9a-f]{8}$", [](MailStore& s) { return s.trays().size() == 7; } },
        { "a tray is added to a private desk", [](SeededStore& f) { f.activate(privateDesk); },
            [](MailStore& s) { return s.addCustomTray("Leads", "", ""); }, "", "", anything },
        { "a shared desk's tray is renamed", {},
            [](MailStore& s) {
                return s.updateTray(DeskTray { sharedDesk + "::invoice", sharedDesk, "Invoice", "", "",
                                        TrayKind::invoice, 1, true },
                    "Bills", "", "");
            },
            "PUT", "^/v1/trays/desk_shared::invoice$", anything },
        { "a tray of a desk no longer listed is renamed",
            [](SeededStore& f) { f.store().setDesks({ Desk::defaultDesk() }); },
            [](MailStore& s) {
                return s.updateTray(DeskTray { sharedDesk + "::invoice", sharedDesk, "Invoice", "", "",
                                        TrayKind::invoice, 1, true },
                    "Bills", "", "");
            },
            "", "", anything },
        { "a shared desk's custom tray is deleted", {},
            [](MailStore& s) {
                return s.deleteCustomTray(DeskTray { sharedDesk + "::tray_custom", sharedDesk, "Projects", "",
                    "", TrayKind::custom, 5, false });
            },
            "DELETE", "^/v1/trays/desk_shared::tray_custom$", anything },
        { "a private desk's custom tray is deleted", {},
            [](MailStore& s) {
                return s.deleteCustomTray(DeskTray { privateDesk + "::tray_custom", privateDesk, "Projects",
                    "", "", TrayKind::custom, 5, false });
            },
            "", "", anything },
        { "a workspace is added", {}, [](MailStore& s) { return s.addWorkspace("Club", "", ""); }, "PUT",
            "^/v1/workspaces/ws_[0-9a-f]{8}$", [](MailStore& s) { return s.workspaces().size() == 3; } },
        { "a workspace is renamed", {},
            [](MailStore& s) { return s.updateWorkspace(s.workspaces().last(), "Job", "", ""); }, "PUT",
            "^/v1/workspaces/work$", anything },
        { "a workspace is deleted", {}, [](MailStore& s) { return s.deleteWorkspace(s.workspaces().last()); },
            "", "", [](MailStore& s) { return s.workspaces().size() == 1; } },
        { "a shared desk's rule is saved", {},
            [](MailStore& s) {
                return s.saveRoutingRule(rule("rule_new", sharedDesk, "a@b.example"), false);
            },
            "PUT", "^/v1/rules/rule_new$",
            [](MailStore& s) { return s.undoToastMessage() == "Rule saved for a@b.example"; } },
        { "a private desk's rule is saved", {},
            [](MailStore& s) {
                return s.saveRoutingRule(rule("rule_new", privateDesk, "a@b.example"), false);
            },
            "", "", anything },
        { "a rule of a desk no longer listed is saved",
            [](SeededStore& f) { f.store().setDesks({ Desk::defaultDesk() }); },
            [](MailStore& s) {
                return s.saveRoutingRule(rule("rule_new", sharedDesk, "a@b.example"), false);
            },
            "", "", anything },
        { "a shared desk's rule is deleted", {},
            [](MailStore& s) { return s.deleteRoutingRule(rule("rule_" + sharedDesk, sharedDesk, "x")); },
            "DELETE", "^/v1/rules/rule_desk_shared$",
            [](MailStore& s) { return s.routingRules().size() == 1; } },
        { "a private desk's rule is deleted", {},
            [](MailStore& s) { return s.deleteRoutingRule(rule("rule_" + privateDesk, privateDesk, "x")); },
            "", "", anything },
        { "a shared desk's signature is saved", {},
            [](MailStore& s) { return discardResult(s.saveSignature(signature("sig_shared", sharedDesk))); },
            "PUT", "^/v1/signatures/sig_shared$", signatureToast },
        { "a private desk's signature is saved", {},
            [](MailStore& s) {
                return discardResult(s.saveSignature(signature("sig_private", privateDesk)));
            },
            "", "", signatureToast },
        { "a shared desk's signature is deleted", {},
            [](MailStore& s) { return s.deleteSignature(signature("sig_shared", sharedDesk)); }, "DELETE",
            "^/v1/signatures/sig_shared$",
            [](MailStore& s) { return s.undoToastMessage() == "Signature deleted"; } },
    };
    const QSet<QByteArray> changesWhatTheTeamShares { "a shared desk is created", "a desk is shared",
        "a shared desk is made private, which leaves its shared account with the team",
        "a shared desk is deleted", "a tray is added to a shared desk", "a shared desk's tray is renamed",
        "a shared desk's custom tray is deleted", "a shared desk's signature is saved",
        "a shared desk's signature is deleted" };
    const QSet<QByteArray> bringsItsTrays { "a shared desk is created", "a desk is shared" };
    enum class Who { nobody, member, admin };
    for (const Row& row : rows) {
        for (const Who who : { Who::nobody, Who::member, Who::admin }) {
            // Only an administrator's rows reach the server, so only they meet a failing one.
            for (const int status : who == Who::admin ? QList { 200, 500 } : QList { 200 }) {
                SCOPED_TRACE(::testing::Message()
                    << row.name << ", user " << static_cast<int>(who) << ", server status " << status);
                SeededStore fixture;
                if (row.prepare)
                    row.prepare(fixture);
                LocalHttpServer team;
                team.setDefaultResponse(ScriptedHttpResponse::json(
                    status, status == 200 ? R"({"ok":true})" : R"({"error":"down"})"));
                if (who != Who::nobody)
                    fixture.store().setTeamSession(
                        session(team.url(), who == Who::admin ? TeamRole::admin : TeamRole::member));
                // A member may not change what the team shares: the store refuses before anything changes.
                const bool refusedChange = who == Who::member && changesWhatTheTeamShares.contains(row.name);

                run(row.operation(fixture.store()));

                // The server hears of a change after the operation has ended; a failing one leaves it
                // waiting in the team outbox.
                const bool sends = who == Who::admin && !row.method.isEmpty();
                if (sends) {
                    EXPECT_TRUE(team.waitForRequests(1, std::chrono::milliseconds(test::patience)));
                }
                // A desk's trays wait behind the desk when the server fails it.
                const bool fails = sends && status != 200;
                EXPECT_TRUE(test::waitUntil([&] {
                    const qsizetype waiting = fixture.store().teamOutboxItems().size();
                    if (!fails)
                        return waiting == 0;
                    return bringsItsTrays.contains(row.name) ? waiting >= 1 : waiting == 1;
                }));
                // The cache keeps each change still waiting once, and none the server has answered.
                EXPECT_TRUE(test::waitUntil([&] {
                    return fixture.harness.database().loadTeamOutbox().size()
                        == fixture.store().teamOutboxItems().size();
                }));
                const QList<test::RecordedHttpRequest> requests = team.requests();
                if (sends) {
                    ASSERT_FALSE(requests.isEmpty());
                    EXPECT_EQ(requests.first().method, row.method);
                    const QString target = QString::fromLatin1(requests.first().target);
                    EXPECT_TRUE(QRegularExpression(row.path).match(target).hasMatch())
                        << target.toStdString();
                    EXPECT_EQ(requests.first().header("Authorization"), "Bearer team-token");
                    // A desk that becomes shared brings its trays, built-in ones included.
                    // A change the server failed is tried again before anything behind it.
                    if (!bringsItsTrays.contains(row.name) && !fails) {
                        EXPECT_EQ(requests.size(), 1);
                    }
                    for (const test::RecordedHttpRequest& later : requests.mid(1)) {
                        if (fails)
                            EXPECT_EQ(later.target, requests.first().target);
                        else
                            EXPECT_TRUE(later.method == "PUT" && later.target.startsWith("/v1/trays/desk_"))
                                << later.target.constData();
                    }
                } else {
                    EXPECT_TRUE(requests.isEmpty());
                }
                if (refusedChange) {
                    EXPECT_EQ(fixture.store().bannerError(), MailStore::teamAdminOnlyMessage());
                    continue;
                }
                const std::optional<QString> banner = fixture.store().bannerError();
                if (who == Who::admin && row.adminNotice) {
                    EXPECT_TRUE(banner && banner->startsWith(QString::fromUtf8(row.adminNotice)))
                        << banner.value_or(QString()).toStdString();
                } else {
                    EXPECT_FALSE(banner) << banner->toStdString();
                }
                EXPECT_TRUE(test::waitUntil([&] { return row.ended(fixture.store()); }));
            }
        }
    }
}

// A change the server could not take is sent again after the event stream's pause, also while nothing
// else would send it (no stream reconnecting, no merge, no network change).
TEST(TeamMirror, AChangeTheServerCouldNotTakeIsSentAgainAfterAPause)
{
    MailStoreTimings timings;
    timings.teamEvents.waitAfterFailure = std::chrono::milliseconds(100);
    MailStoreHarness harness { timings };
    MailStore& store = harness.store();
    harness.database().saveDesk(Desk { sharedDesk, "Team Desk", "person.3", "#10B981", true, 1 }, true);
    store.setDesks(harness.database().loadDesks());
    store.setActiveDeskID(sharedDesk);
    store.setTrays(harness.database().loadTrays(sharedDesk));
    LocalHttpServer team;
    team.enqueue(ScriptedHttpResponse::json(503, R"({"error":"The server is busy."})"));
    team.setDefaultResponse(ScriptedHttpResponse::json(200, R"({"ok":true})"));
    store.setTeamSession(session(team.url(), TeamRole::admin));

    run(store.addCustomTray(QStringLiteral("Refunds"), QStringLiteral("tray"), QStringLiteral("#000000")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.teamOutboxItems().isEmpty(); }, 10'000));
    QList<QByteArray> puts;
    for (const test::RecordedHttpRequest& request : team.requests())
        if (request.method == "PUT")
            puts.append(request.target);
    ASSERT_EQ(puts.size(), 2) << "refused once, then taken";
    EXPECT_EQ(puts.at(0), puts.at(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return harness.database().loadTeamOutbox().isEmpty(); }, 10'000));
}

// --- Where the window goes --------------------------------------------------------------------------------

TEST_F(Administration, CreatingADeskShowsItWithItsTrays)
{
    run(store().createDesk("Projects", "folder", "#112233", true));
    ASSERT_TRUE(store().activeDeskID().startsWith("desk_"));
    EXPECT_EQ(store().activeDesk().name, "Projects");
    const QString deskID = store().activeDeskID();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return store().trays().size() == 5 && store().trays().first().id == deskID + "::in_tray"
            && store().deskMembers().size() == 1 && store().deskMembers().first().id == "me::" + deskID;
    }));
}

TEST_F(Administration, DeletingTheActiveDeskShowsTheFirstRemainingOne)
{
    activate(privateDesk);
    run(store().deleteDesk(desk(sharedDesk)));
    EXPECT_EQ(store().activeDeskID(), privateDesk) << "another desk's deletion keeps the active one";
    EXPECT_EQ(store().accounts().first().deskID, "default") << "its accounts moved to the built-in desk";
    EXPECT_EQ(store().routingRules().size(), 2) << "its rules stay listed";
    EXPECT_EQ(harness.database().loadRoutingRules().size(), 2) << "and stored";

    run(store().deleteDesk(desk(privateDesk)));
    EXPECT_EQ(store().activeDeskID(), "default");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return store().trays().size() == 5 && store().trays().first().deskID == "default"; }));
}

TEST_F(Administration, DeletingTheTrayOnScreenShowsTheOverviewWithTheFiltersKept)
{
    activate(sharedDesk);
    const DeskTray custom = trayOf(sharedDesk, sharedDesk + "::tray_custom");
    store().setDestination(SidebarDestination::tray(custom.id));
    store().setActiveTrayStatusFilter(WorkflowStatus::waitingOn);
    store().setActiveVisibilityFilter(CorrespondenceVisibility::sharedOnDesk);
    store().setActiveResponsibilityFilter(ResponsibilityScope::assignedToMe);
    store().setActiveCabinetTrayFilterID(sharedDesk + "::invoice");

    // Another desk's tray leaves the screen alone.
    run(store().deleteCustomTray(trayOf(privateDesk, privateDesk + "::tray_custom")));
    EXPECT_EQ(store().destination(), SidebarDestination::tray(custom.id));

    run(store().deleteCustomTray(custom));
    EXPECT_EQ(store().destination(), SidebarDestination::myDeskOverview());
    EXPECT_EQ(store().trays().size(), 5);
    EXPECT_EQ(store().activeTrayStatusFilter(), WorkflowStatus::waitingOn);
    EXPECT_EQ(store().activeVisibilityFilter(), CorrespondenceVisibility::sharedOnDesk);
    EXPECT_EQ(store().activeResponsibilityFilter(), ResponsibilityScope::assignedToMe);
    EXPECT_EQ(store().activeCabinetTrayFilterID(), sharedDesk + "::invoice");
}

TEST_F(Administration, DeletingTheFilteredWorkspaceClearsTheFilter)
{
    const BusinessWorkspace personal = store().workspaces().first();
    const BusinessWorkspace work = store().workspaces().last();
    store().setActiveWorkspaceFilterID(work.id);
    run(store().deleteWorkspace(personal));
    EXPECT_EQ(store().activeWorkspaceFilterID(), work.id);
    run(store().deleteWorkspace(work));
    EXPECT_EQ(store().activeWorkspaceFilterID(), std::nullopt);
    EXPECT_TRUE(store().workspaces().isEmpty()) << "built-in workspaces can be deleted";
}

// --- Routing rules
// ------------------------------------------------------------------------------------------

class Rules : public Administration {
protected:
    void SetUp() override
    {
        harness.database().upsertMessages(
            {
                fixtures::message(accountID, "INBOX", 1, "Sale", "deals@shop.example", 1'700'000'100),
                fixtures::message(accountID, "INBOX", 2, "Hello", "ann@friends.example", 1'700'000'200),
            },
            CorrespondenceEnvironment::reception);
        store().setDestination(SidebarDestination::reception());
        store().setEnableActionSounds(true);
        store().setActionSoundName(QStringLiteral("Pop"));
        run(store().reloadActiveView());
        ASSERT_EQ(store().messages().size(), 2);
    }
};

TEST_F(Rules, TheToastCountsMailRoutedNowAfterTheReload)
{
    struct Row {
        const char* pattern;
        bool apply;
        const char* toast;
        qsizetype listedAfter;
    };
    const Row rows[] = {
        { "deals@shop.example", false, "Rule saved for deals@shop.example", 2 },
        { "nobody@else.example", true, "Rule saved for nobody@else.example", 2 },
        { "shop.example", true, "Rule saved for shop.example (1 routed now)", 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        qsizetype listedAtToast = -1;
        const auto connection = QObject::connect(&store(), &MailStore::undoToastMessageChanged,
            [&] { listedAtToast = store().messages().size(); });
        const qsizetype soundsBefore = harness.desktop().sounds.size();
        QSignalSpy dashboards(&store(), &MailStore::dashboardChanged);

        run(store().saveRoutingRule(
            rule(QStringLiteral("rule_") + row.pattern, "default", row.pattern), row.apply));
        QObject::disconnect(connection);

        EXPECT_EQ(store().undoToastMessage(), row.toast);
        EXPECT_GE(dashboards.count(), 1) << "the view is reloaded";
        EXPECT_EQ(listedAtToast, row.listedAfter) << "the toast follows the reload";
        EXPECT_EQ(harness.desktop().sounds.size(), soundsBefore + 1);
    }
    EXPECT_EQ(store().routingRules().size(), 5);
}

TEST_F(Rules, ARuleFromTheSenderBelongsToTheActiveDeskAndTheWorkspaceFilter)
{
    struct Row {
        std::optional<QString> sender;  // none: no From
        bool wholeDomain;
        const char* pattern;
    };
    const Row rows[] = {
        { "deals@shop.example", false, "deals@shop.example" },
        { "deals@shop.example", true, "@shop.example" },
        { "  Deals@Shop.EXAMPLE \n", false, "deals@shop.example" },
        { "  Deals@Shop.EXAMPLE \n", true, "@shop.example" },
        { "postmaster", true, "postmaster" },
        { std::nullopt, false, "unknown sender" },
    };
    store().setActiveWorkspaceFilterID(QStringLiteral("work"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        EmailMessage message = fixtures::message(
            accountID, "INBOX", 9, "x", row.sender.value_or("x@x.example"), 1'700'000'900);
        message.from = {};
        if (row.sender)
            message.from = { EmailAddress { std::nullopt, *row.sender } };
        message.workflow.deskID = privateDesk;
        QSet<QString> idsBefore;
        for (const RoutingRule& rule : store().routingRules())
            idsBefore.insert(rule.id);
        run(store().createRuleFromSender(
            message, row.wholeDomain, "default::invoice", CorrespondenceEnvironment::desk));
        // Rules made in quick succession can share their time, so the new one is found by its id.
        const auto rules = store().routingRules();
        const auto made = std::ranges::find_if(
            rules, [&](const RoutingRule& rule) { return !idsBefore.contains(rule.id); });
        ASSERT_NE(made, rules.end());
        EXPECT_EQ(made->senderPattern, row.pattern);
        EXPECT_EQ(made->deskID, "default");
        EXPECT_EQ(made->targetWorkspaceID, "work");
        EXPECT_EQ(made->targetTrayID, "default::invoice");
        EXPECT_EQ(made->targetEnvironment, CorrespondenceEnvironment::desk);
    }
}

TEST_F(Rules, DeletingARuleNeitherReloadsNorConfirms)
{
    QSignalSpy dashboards(&store(), &MailStore::dashboardChanged);
    run(store().deleteRoutingRule(store().routingRules().first()));
    EXPECT_EQ(store().routingRules().size(), 1);
    EXPECT_EQ(dashboards.count(), 0);
    EXPECT_FALSE(store().undoToastMessage());
    EXPECT_TRUE(harness.desktop().sounds.isEmpty());
}

// --- Signatures
// ---------------------------------------------------------------------------------------------

TEST_F(Administration, SignaturesResolveTheAccountsOwnThenTheDesks)
{
    const QUuid otherAccount = QUuid::createUuid();
    // Newest first, as the cache lists them.
    store().setSignatures({
        signature("account_new", privateDesk, accountID, 300),
        signature("desk_shared_wide", sharedDesk, std::nullopt, 250),
        signature("account_old", sharedDesk, accountID, 200),
        signature("other_account", sharedDesk, otherAccount, 150),
        signature("desk_private_wide", privateDesk, std::nullopt, 100),
    });
    IMAPAccount account = fixtures::account(accountID);
    IMAPAccount unsigned_ = fixtures::account(QUuid::createUuid());
    struct Row {
        std::optional<IMAPAccount> account;
        QString deskID;
        std::optional<QString> expected;
    };
    const Row rows[] = {
        { account, sharedDesk, "account_new" },  // the newest of the account's, from another desk
        { unsigned_, sharedDesk, "desk_shared_wide" },
        { std::nullopt, privateDesk, "desk_private_wide" },
        { std::nullopt, "default", std::nullopt },
    };
    for (const Row& row : rows) {
        const auto resolved = store().resolvedSignature(row.account, row.deskID);
        EXPECT_EQ(resolved ? std::optional(resolved->id) : std::nullopt, row.expected);
    }

    // Saving the older one makes it the newest.
    harness.database().saveSignature(signature("account_new", privateDesk, accountID, 300));
    harness.database().saveSignature(signature("account_old", sharedDesk, accountID, 200));
    store().setSignatures(harness.database().loadSignatures());
    run(store().saveSignature(store().signatures().last()));
    EXPECT_EQ(store().resolvedSignature(account, privateDesk)->id, "account_old");
}

TEST_F(Administration, SharedAccountsAndDesksMakeSignaturesTeamManaged)
{
    const QUuid privateAccount = QUuid::createUuid();
    harness.database().saveAccount(fixtures::account(privateAccount, sharedDesk));
    store().setAccounts(harness.database().loadAccounts());
    struct Row {
        const char* name;
        EmailSignature signature;
        bool controlled;
    };
    const Row rows[] = {
        { "a shared account's, on a private desk", signature("a", privateDesk, accountID), true },
        { "a private account's, on a shared desk", signature("b", sharedDesk, privateAccount), false },
        { "a removed account's follows a shared desk", signature("c", sharedDesk, QUuid::createUuid()),
            true },
        { "a removed account's follows a private desk", signature("d", privateDesk, QUuid::createUuid()),
            false },
        { "a shared desk's", signature("e", sharedDesk), true },
        { "an unknown account and desk", signature("f", "desk_gone", QUuid::createUuid()), false },
    };
    LocalHttpServer team;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(store().isSignatureAdminControlled(row.signature), row.controlled);
        store().setTeamSession(std::nullopt);
        EXPECT_TRUE(store().canEdit(row.signature));
        store().setTeamSession(session(team.url(), TeamRole::admin));
        EXPECT_TRUE(store().canEdit(row.signature));
        store().setTeamSession(session(team.url(), TeamRole::member));
        EXPECT_EQ(store().canEdit(row.signature), !row.controlled);
    }

    // Desks and accounts by the same rule.
    const IMAPAccount sharedAccount = *std::find_if(store().accounts().cbegin(), store().accounts().cend(),
        [](const IMAPAccount& account) { return account.id == accountID; });
    EXPECT_FALSE(store().canEdit(desk(sharedDesk)));
    EXPECT_TRUE(store().canEdit(desk(privateDesk)));
    EXPECT_EQ(sharedAccount.defaultIncomingVisibility, CorrespondenceVisibility::sharedOnDesk);
    EXPECT_FALSE(store().canEdit(sharedAccount));
    EXPECT_TRUE(store().canEdit(fixtures::account(privateAccount)));
    store().setTeamSession(std::nullopt);
    EXPECT_TRUE(store().canEdit(desk(sharedDesk)));
    EXPECT_TRUE(store().canEdit(sharedAccount));
}

TEST_F(Administration, MembersAreRefusedSharedSignatures)
{
    LocalHttpServer team;
    store().setTeamSession(session(team.url(), TeamRole::member));
    const QList<EmailSignature> before = harness.database().loadSignatures();

    EXPECT_EQ(test::resultOf(store().saveSignature(signature("sig_shared", sharedDesk))), false);
    EXPECT_EQ(store().bannerError(), "Only a Team Admin can change what the team shares.");
    run(store().deleteSignature(signature("sig_shared", sharedDesk)));
    EXPECT_EQ(store().bannerError(), "Only a Team Admin can change what the team shares.");

    EXPECT_EQ(harness.database().loadSignatures(), before);
    EXPECT_FALSE(store().undoToastMessage());
    EXPECT_TRUE(team.requests().isEmpty());
}

TEST_F(Administration, AnAdministratorsSavedSignatureIsSentWithItsNewTime)
{
    LocalHttpServer team;
    team.setDefaultResponse(ScriptedHttpResponse::json(200, R"({"ok":true})"));
    store().setTeamSession(session(team.url(), TeamRole::admin));
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    EXPECT_EQ(test::resultOf(store().saveSignature(signature("sig_shared", sharedDesk))), true);
    const EmailSignature saved = store().signatures().first();
    EXPECT_EQ(saved.id, "sig_shared");
    EXPECT_GE(saved.updatedAt, before);
    ASSERT_TRUE(team.waitForRequests(1));
    ASSERT_EQ(team.requests().size(), 1);
    EXPECT_NEAR(team.lastRequest().jsonObject().value("updatedAt").toDouble(),
        static_cast<double>(saved.updatedAt.toSecsSinceEpoch()), 1.0);
}

// --- A failing cache step
// ------------------------------------------------------------------------------------

// A trigger that raises stops the operation at that step with the cache's message; what came before stays.
TEST_F(Administration, AFailingCacheStepStopsThereWithTheCachesMessage)
{
    struct Row {
        const char* name;
        const char* trigger;  // the raising trigger's event
        Operation operation;
        std::function<void(SeededStore&)> check;
    };
    const Row rows[] = {
        { "a desk that cannot be stored", "BEFORE INSERT ON desks",
            [](MailStore& s) { return s.createDesk("Ops", "", "", false); },
            [](SeededStore& f) {
                EXPECT_EQ(f.store().desks().size(), 3);
                EXPECT_EQ(f.store().activeDeskID(), "default");
            } },
        { "a member whose desk cannot be shared", "BEFORE UPDATE ON desks",
            [](MailStore& s) { return s.addDeskMember("Bo", "", privateDesk); },
            [](SeededStore& f) {
                EXPECT_EQ(f.harness.database().loadDeskMembers(privateDesk).size(), 2) << "the member stays";
                EXPECT_FALSE(f.desk(privateDesk).isShared);
            } },
        { "a rule that cannot be applied", "BEFORE UPDATE ON correspondence_meta",
            [](MailStore& s) {
                return s.createRuleFromSender(
                    fixtures::message(accountID, "INBOX", 1, "x", "deals@shop.example", 1), false,
                    std::nullopt, CorrespondenceEnvironment::cabinet);
            },
            [](SeededStore& f) {
                EXPECT_EQ(f.store().routingRules().size(), 3) << "saved and listed";
                EXPECT_FALSE(f.store().undoToastMessage());
            } },
        { "a signature that cannot be deleted", "BEFORE DELETE ON signatures",
            [](MailStore& s) { return s.deleteSignature(signature("sig_private", privateDesk)); },
            [](SeededStore& f) {
                EXPECT_EQ(f.store().signatures().size(), 2);
                EXPECT_FALSE(f.store().undoToastMessage());
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SeededStore fixture;
        fixture.harness.database().upsertMessages(
            { fixtures::message(accountID, "INBOX", 1, "Sale", "deals@shop.example", 1) },
            CorrespondenceEnvironment::reception);
        SqlProbe(fixture.harness.cachePath())
            .exec(QStringLiteral(
                "CREATE TRIGGER frozen %1 BEGIN SELECT RAISE(ABORT, 'frozen for the test'); END;")
                      .arg(QLatin1String(row.trigger)));

        run(row.operation(fixture.store()));

        ASSERT_TRUE(fixture.store().bannerError());
        EXPECT_TRUE(fixture.store().bannerError()->contains("frozen for the test"))
            << fixture.store().bannerError()->toStdString();
        row.check(fixture);
    }
}

}  // namespace
}  // namespace kaplo
