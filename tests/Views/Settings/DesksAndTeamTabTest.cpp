// The settings window's Desks & Team tab over a real store, its team requests answered by a local team
// server stub: the sign-in form's rules and requests, the checks of the server address, a reply that
// outlives the window, the desks, the local roster, the members and the invites.

#include "Views/Settings/DesksAndTeamTab.h"

#include "State/TeamSupport.h"
#include "Storage/MailDatabase.h"
#include "Sync/TeamSyncClient.h"
#include "Views/Look/KeyedRowList.h"
#include "Views/Settings/DesksAndTeamModel.h"
#include "Views/Settings/SettingsControls.h"
#include "Views/Settings/SettingsTestSupport.h"
#include "support/LocalHttpServer.h"
#include "support/gui/Screenshots.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::LocalHttpServer;
using test::ScriptedHttpResponse;

TEST(TeamAuthFormTest, TheButtonIsEnabledByTheSituationsRules)
{
    struct Case {
        const char* name;
        TeamAuthMode mode;
        QString email;
        QString password;
        bool forgot;
        bool codeSent;
        QString code;
        bool enabled;
    };
    const QString seven = QStringLiteral("1234567");
    const QString eight = QStringLiteral("12345678");
    const Case cases[] = {
        { "empty e-mail", TeamAuthMode::signIn, {}, eight, false, false, {}, false },
        { "blank e-mail counts as typed", TeamAuthMode::signIn, QStringLiteral("  "), eight, false, false, {},
            true },
        { "create with 7 characters", TeamAuthMode::createAdmin, QStringLiteral("a@b.c"), seven, false, false,
            {}, false },
        { "create with 8 characters", TeamAuthMode::createAdmin, QStringLiteral("a@b.c"), eight, false, false,
            {}, true },
        { "join with 7 characters", TeamAuthMode::joinInvite, QStringLiteral("a@b.c"), seven, false, false,
            {}, false },
        { "reset request needs only the e-mail", TeamAuthMode::signIn, QStringLiteral("a@b.c"), {}, true,
            false, {}, true },
        { "reset without a code", TeamAuthMode::signIn, QStringLiteral("a@b.c"), eight, true, true, {},
            false },
        { "reset with a short new password", TeamAuthMode::signIn, QStringLiteral("a@b.c"), seven, true, true,
            QStringLiteral("123456"), false },
        { "reset with code and password", TeamAuthMode::signIn, QStringLiteral("a@b.c"), eight, true, true,
            QStringLiteral("123456"), true },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TeamAuthForm form;
        form.mode = row.mode;
        form.userEmail = row.email;
        form.password = row.password;
        form.showForgotPassword = row.forgot;
        form.resetCodeSent = row.codeSent;
        form.resetCode = row.code;
        EXPECT_EQ(teamAuthForm::canSubmit(form), row.enabled);
    }
}

class DesksAndTeamTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.route("GET", "/v1/sync", test::snapshotReply(TeamSyncPayload {}));
        server.route("GET", "/v1/invites", test::invitesReply({}));
        server.route("GET", "/v1/events", ScriptedHttpResponse::eventStream());
        harness.settings()->setValue(QStringLiteral("kaplo.team.lastServerURL"), server.url());
        store.setDesks(harness.database().loadDesks());
    }

    DesksAndTeamTab& open() { return settings.open<DesksAndTeamTab>(QStringLiteral("Desks & Team")); }

    // Types into the form as a user does.
    static void type(QLineEdit& field, const QString& text)
    {
        field.selectAll();
        QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClicks(&field, text);
    }

    static QLineEdit& field(const QWidget& tab, const QString& name)
    {
        for (QLineEdit* edit : tab.findChildren<QLineEdit*>())
            if (edit->accessibleName() == name && edit->isVisible())
                return *edit;
        ADD_FAILURE() << "no field " << name.toStdString();
        static QLineEdit none;
        return none;
    }

    static QPushButton* button(const QWidget& parent, const QString& title)
    {
        for (QPushButton* each : parent.findChildren<QPushButton*>())
            if (each->text() == uiText(title) && each->isVisible())
                return each;
        return nullptr;
    }

    static QPushButton* primary(const QWidget& tab)
    {
        return tab.findChild<QPushButton*>(QStringLiteral("TeamAuthPrimary"));
    }

    static QString message(const QWidget& tab)
    {
        return tab.findChild<QLabel*>(QStringLiteral("TeamAuthMessage"))->text();
    }

    void expandForm(DesksAndTeamTab& tab) { tab.findChild<DisclosureSection*>()->setExpanded(true); }

    LocalHttpServer server;
    test::MailStoreHarness harness;
    MailStore& store = harness.store();
    test::SettingsUnderTest settings { store };
};

TEST_F(DesksAndTeamTabTest, EachSituationSendsItsRequest)
{
    struct Case {
        const char* name;
        std::function<void(DesksAndTeamModel&)> fill;
        QByteArray target;
        QJsonObject body;
    };
    const TeamSession session = test::teamSession(server.url(), QStringLiteral("tok"), TeamRole::admin);
    const Case cases[] = {
        { "create without a team name sends no orgName",
            [](DesksAndTeamModel& model) { model.setMode(TeamAuthMode::createAdmin); }, "/v1/auth/register",
            { { "name", "Ann" }, { "email", "ann@example.com" }, { "password", "secret-pw" } } },
        { "create with a team name",
            [](DesksAndTeamModel& model) {
                model.setMode(TeamAuthMode::createAdmin);
                model.setTeamName(QStringLiteral("Lee & Co"));
            },
            "/v1/auth/register",
            { { "name", "Ann" }, { "email", "ann@example.com" }, { "password", "secret-pw" },
                { "orgName", "Lee & Co" } } },
        { "join with an empty invite code sends it empty",
            [](DesksAndTeamModel& model) { model.setMode(TeamAuthMode::joinInvite); }, "/v1/auth/register",
            { { "name", "Ann" }, { "email", "ann@example.com" }, { "password", "secret-pw" },
                { "inviteCode", "" } } },
        { "sign in", [](DesksAndTeamModel& model) { model.setMode(TeamAuthMode::signIn); }, "/v1/auth/login",
            { { "email", "ann@example.com" }, { "password", "secret-pw" } } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        store.teamLogout();
        DesksAndTeamModel model(store);
        model.setUserName(QStringLiteral("Ann"));
        model.setUserEmail(QStringLiteral("ann@example.com"));
        model.setPassword(QStringLiteral("secret-pw"));
        row.fill(model);
        server.enqueue(test::signInReply(session));
        const qsizetype before = server.requests().size();
        model.runTeamAuth([](const QString&) { return true; });
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return store.teamSession().has_value() && !model.form().isBusy; }, 10'000));
        const test::RecordedHttpRequest sent = server.requests().at(before);
        EXPECT_EQ(sent.target, row.target);
        EXPECT_EQ(sent.jsonObject(), row.body);
        EXPECT_TRUE(model.form().password.isEmpty()) << "the password is cleared once signed in";
    }
}

TEST_F(DesksAndTeamTabTest, TheResetStepsRequestACodeThenResetBeforeSigningIn)
{
    DesksAndTeamTab& tab = open();
    expandForm(tab);
    button(tab, QStringLiteral("Sign In"))->click();
    type(field(tab, QStringLiteral("Work Email")), QStringLiteral("ann@example.com"));
    tab.findChild<LinkButton*>()->click();
    EXPECT_EQ(button(tab, QStringLiteral("Send Reset Code")) != nullptr, true);
    server.enqueue(ScriptedHttpResponse::json(200, R"({"ok":true})"));
    button(tab, QStringLiteral("Send Reset Code"))->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return message(tab) == QStringLiteral("Reset code sent to ann@example.com"); }, 10'000));
    EXPECT_EQ(server.lastRequest().target, "/v1/auth/forgot-password");
    EXPECT_EQ(server.lastRequest().jsonObject(), QJsonObject({ { "email", "ann@example.com" } }));
    test::saveScreenshot(*settings.window, QStringLiteral("settings-team-reset"));

    QPushButton* reset = button(tab, QStringLiteral("Reset & Sign In"));
    ASSERT_NE(reset, nullptr);
    EXPECT_FALSE(reset->isEnabled()) << "a reset needs the code and 8 characters";
    type(field(tab, QStringLiteral("6-digit Reset Code")), QStringLiteral("123456"));
    type(field(tab, QStringLiteral("New Password (8+ chars)")), QStringLiteral("new-secret"));
    ASSERT_TRUE(reset->isEnabled());
    server.enqueue(
        test::signInReply(test::teamSession(server.url(), QStringLiteral("tok"), TeamRole::admin)));
    reset->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return store.teamSession().has_value() && !tab.model().form().isBusy; }, 10'000));
    EXPECT_EQ(test::requestsTo(server, "/v1/auth/reset-password").first().jsonObject(),
        QJsonObject(
            { { "email", "ann@example.com" }, { "code", "123456" }, { "newPassword", "new-secret" } }));
    EXPECT_FALSE(tab.model().form().showForgotPassword);

    // Leaving "Sign In" ends the forgot-password steps.
    store.teamLogout();
    tab.findChild<LinkButton*>()->click();
    button(tab, QStringLiteral("Create Team"))->click();
    EXPECT_FALSE(tab.model().form().showForgotPassword);
    EXPECT_EQ(field(tab, QStringLiteral("Password (8+ chars)")).isVisible(), true);
}

TEST_F(DesksAndTeamTabTest, FailuresShowInRedKeepThePasswordAndTheAddressIsRemembered)
{
    DesksAndTeamTab& tab = open();
    expandForm(tab);
    button(tab, QStringLiteral("Sign In"))->click();
    type(field(tab, QStringLiteral("Server URL")), server.url() + QStringLiteral("/ "));
    EXPECT_EQ(field(tab, QStringLiteral("Server URL")).placeholderText(),
        QStringLiteral("Team Server URL (e.g. https://team.example.com)"));
    type(field(tab, QStringLiteral("Work Email")), QStringLiteral("ann@example.com"));
    type(field(tab, QStringLiteral("Password (8+ chars)")), QStringLiteral("secret-pw"));
    settings.confirmations->answer = true;

    const std::pair<ScriptedHttpResponse, QString> failures[] = {
        { ScriptedHttpResponse::json(401, R"({"error":"Nope"})"), QStringLiteral("Nope") },
        { ScriptedHttpResponse::json(500, "{}"), QStringLiteral("Team server error (500)") },
    };
    for (const auto& [reply, shown] : failures) {
        server.enqueue(reply);
        primary(tab)->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return message(tab) == shown; }, 10'000))
            << message(tab).toStdString();
        EXPECT_EQ(field(tab, QStringLiteral("Password (8+ chars)")).text(), QStringLiteral("secret-pw"));
        EXPECT_EQ(harness.settings()->value(QStringLiteral("kaplo.team.lastServerURL")).toString(),
            server.url() + QStringLiteral("/ "));
    }
    test::saveScreenshot(*settings.window, QStringLiteral("settings-team-error"));

    // Signed in, the row names the address as the session normalised it.
    server.enqueue(
        test::signInReply(test::teamSession(server.url(), QStringLiteral("tok"), TeamRole::admin)));
    primary(tab)->click();
    // The form hears of the sign-in once the store has merged the team.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return store.teamSession().has_value() && !tab.model().form().isBusy; }, 10'000));
    QStringList labels;
    for (const QLabel* label : tab.findChildren<QLabel*>())
        labels.append(label->text());
    EXPECT_TRUE(labels.contains(QStringLiteral("Signed in as ann@example.com @ ") + server.url()));
    EXPECT_TRUE(labels.contains(QStringLiteral("Lee & Co · Live Team Sync")));
    test::saveScreenshot(*settings.window, QStringLiteral("settings-team-signed-in"));
    button(tab, QStringLiteral("Sign Out"))->click();
    EXPECT_FALSE(store.teamSession());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !harness.teamTokens().load(); }, 10'000));
    EXPECT_EQ(field(tab, QStringLiteral("Password (8+ chars)")).text(), QString())
        << "cleared once signed in";
}

TEST_F(DesksAndTeamTabTest, APasswordGoesOnlyToAServerTheUserChose)
{
    DesksAndTeamModel model(store);
    model.setMode(TeamAuthMode::signIn);
    model.setUserEmail(QStringLiteral("ann@example.com"));
    model.setPassword(QStringLiteral("secret-pw"));
    QStringList asked;
    const auto refuse = [&](const QString& host) {
        asked.append(host);
        return false;
    };

    // Plain http to another machine: the client's refusal in red, nothing asked, sent or remembered.
    model.setServerURL(QStringLiteral("http://team.example.org"));
    model.runTeamAuth(refuse);
    EXPECT_TRUE(model.authError().has_value());
    EXPECT_TRUE(asked.isEmpty());

    // An unfamiliar https server is named by its host first; Cancel sends and remembers nothing.
    model.setServerURL(QStringLiteral("https://evil.example.net/team"));
    model.runTeamAuth(refuse);
    EXPECT_EQ(asked, QStringList({ QStringLiteral("evil.example.net") }));
    EXPECT_FALSE(model.form().isBusy);
    QTest::qWait(50);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(harness.settings()->value(QStringLiteral("kaplo.team.lastServerURL")).toString(), server.url());
}

TEST_F(DesksAndTeamTabTest, AReplyAfterTheWindowClosedIsKeptByTheStoreAlone)
{
    QPointer<DesksAndTeamTab> tab = &open();
    tab->model().setMode(TeamAuthMode::signIn);
    tab->model().setUserEmail(QStringLiteral("ann@example.com"));
    tab->model().setPassword(QStringLiteral("secret-pw"));
    ScriptedHttpResponse slow = ScriptedHttpResponse::json(200, {});
    slow.streamed = true;
    server.enqueue(slow);
    tab->model().runTeamAuth([](const QString&) { return true; });
    ASSERT_TRUE(server.waitForStreams(1));
    settings.window.reset();
    EXPECT_TRUE(tab.isNull());

    const test::ScriptedHttpResponse reply
        = test::signInReply(test::teamSession(server.url(), QStringLiteral("tok"), TeamRole::admin));
    server.sendChunk(0, reply.body);
    server.finishStream(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.teamSession().has_value(); }, 10'000));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return harness.teamTokens().load() == QStringLiteral("tok"); }, 10'000));
}

// The size `widget` has once every layout request its window posted has been carried out, however long
// the machine takes to get there: a pass may post another (a scroll bar coming or going).
QSize laidOutSize(const QWidget& widget)
{
    QSize before;
    int unchangedPasses = 0;
    while (unchangedPasses < 2) {
        before = widget.size();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        unchangedPasses = widget.size() == before ? unchangedPasses + 1 : 0;
    }
    return widget.size();
}

// Closing and opening the team section again gives it back the tab's whole width and its height.
TEST_F(DesksAndTeamTabTest, TheTeamSectionKeepsItsWidthAcrossCollapsing)
{
    DesksAndTeamTab& tab = open();
    auto* section = tab.findChild<QWidget*>(QStringLiteral("TeamSection"));
    auto* disclosure = tab.findChild<DisclosureSection*>();
    disclosure->setExpanded(true);
    const QSize expanded = laidOutSize(*section);
    disclosure->setExpanded(false);
    EXPECT_EQ(laidOutSize(*section).width(), expanded.width());
    EXPECT_LT(section->height(), expanded.height());
    disclosure->setExpanded(true);
    EXPECT_EQ(laidOutSize(*section), expanded);
    test::saveScreenshot(*settings.window, QStringLiteral("settings-desks-team-reopened"));

    // Signed in, the session's row keeps that width through a team refresh.
    store.setTeamSession(
        test::teamSession(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("tok"), TeamRole::admin));
    EXPECT_EQ(laidOutSize(*section).width(), expanded.width());
    store.setIsTeamSyncing(true);
    store.setIsTeamSyncing(false);
    EXPECT_EQ(laidOutSize(*section).width(), expanded.width());
    test::saveScreenshot(*settings.window, QStringLiteral("settings-desks-team-signed-in-refreshed"));
}

TEST_F(DesksAndTeamTabTest, DesksAndTheLocalRoster)
{
    harness.database().saveDesk(Desk { "desk_shared", "Support", "tray.full", "#16A34A", true, 1 }, true);
    store.setDesks(harness.database().loadDesks());
    DesksAndTeamTab& tab = open();
    const KeyedRowList& desks = *tab.findChild<KeyedRowList*>(QStringLiteral("DeskList"));
    const auto accessibleNames = [](const QWidget* row) {
        QStringList names;
        for (const QWidget* child : row->findChildren<QWidget*>())
            if (!child->accessibleName().isEmpty())
                names.append(child->accessibleName());
        return names;
    };
    EXPECT_EQ(accessibleNames(desks.rowWidget(QStringLiteral("default"))),
        QStringList({ QStringLiteral("Edit Desk") }));
    EXPECT_EQ(accessibleNames(desks.rowWidget(QStringLiteral("desk_shared"))),
        QStringList({ QStringLiteral("Edit Desk"), QStringLiteral("Delete Desk") }));

    for (QPushButton* add : tab.findChildren<QPushButton*>())
        if (add->accessibleName() == QStringLiteral("Add Desk"))
            add->click();
    EXPECT_TRUE(store.showAddDeskSheet());
    EXPECT_EQ(settings.mainWindowRaised, 1);

    QLineEdit& name = field(tab, QStringLiteral("Name"));
    QLineEdit& email = field(tab, QStringLiteral("Email"));
    QPushButton* add = button(tab, QStringLiteral("Add"));
    type(name, QStringLiteral("   "));
    EXPECT_FALSE(add->isEnabled());
    type(name, QStringLiteral("Bo & Co"));
    type(email, QStringLiteral("bo@example.com"));
    add->click();
    EXPECT_TRUE(name.text().isEmpty());
    EXPECT_TRUE(email.text().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.deskMembers().size() >= 2; }, 10'000));
    test::saveScreenshot(*settings.window, QStringLiteral("settings-desks-roster"));

    // Return in either field adds the teammate; the focus stays in the form.
    const qsizetype before = store.deskMembers().size();
    type(name, QStringLiteral("Cy Doe"));
    QTest::keyClick(&name, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.deskMembers().size() == before + 1; }, 10'000));
    EXPECT_TRUE(name.text().isEmpty());
    EXPECT_EQ(name.window()->focusWidget(), &name);

    // A member sees shared desks locked.
    store.setTeamSession(test::teamSession(server.url(), QStringLiteral("tok"), TeamRole::member));
    EXPECT_EQ(accessibleNames(desks.rowWidget(QStringLiteral("desk_shared"))),
        QStringList({ QStringLiteral("Only a Team Admin can change what the team shares.") }));
}

// The row a desk starts with for the user is stored as "Me" and shown in the user's language; a teammate
// who is called Me keeps the name.
TEST_F(DesksAndTeamTabTest, TheUsersOwnRowSpeaksTheUsersLanguage)
{
    test::GermanTexts german;
    ASSERT_TRUE(german.loaded());
    DeskMember namedMe { QStringLiteral("m2"), QStringLiteral("default"), QStringLiteral("Me"),
        QStringLiteral("me@example.com"), false };
    QList<DeskMember> members = harness.database().loadDeskMembers(QStringLiteral("default"));
    ASSERT_EQ(members.size(), 1);
    members.append(namedMe);
    store.setDeskMembers(members);
    const DesksAndTeamTab& tab = open();
    QStringList names;
    for (const QLabel* label : tab.findChildren<QLabel*>())
        if (label->isVisible() && (label->text() == "Ich" || label->text() == "Me"))
            names.append(label->text());
    names.sort();
    EXPECT_EQ(names, QStringList({ "Ich", "Me" }));
    EXPECT_EQ(harness.database().loadDeskMembers(QStringLiteral("default")).first().name, "Me")
        << "the cache keeps its text";
    test::saveScreenshot(*settings.window, QStringLiteral("settings-desks-own-row-german"));
}

TEST_F(DesksAndTeamTabTest, MembersAndInvitesForAnAdminOnly)
{
    harness.database().saveDesk(
        Desk { "desk_support", "Support Desk", "person.2", "#7C3AED", true, 1 }, true);
    store.setDesks(harness.database().loadDesks());
    store.setTeamSession(
        test::teamSession(server.url(), QStringLiteral("tok"), TeamRole::admin, QStringLiteral("u-ann")));
    store.setTeamMembers({ TeamMemberSummary { "u-ann", "Ann Lee", "ann@example.com", TeamRole::admin },
        TeamMemberSummary { "u-bo", "Bo", "bo@example.com", TeamRole::member } });
    DesksAndTeamTab& tab = open();
    const KeyedRowList& members = *tab.findChild<KeyedRowList*>(QStringLiteral("TeamMemberList"));
    const auto hasMenu = [&](const QString& id) {
        for (const QToolButton* tool : members.rowWidget(id)->findChildren<QToolButton*>())
            if (tool->accessibleName() == QStringLiteral("Member Actions"))
                return true;
        return false;
    };
    EXPECT_FALSE(hasMenu(QStringLiteral("u-ann")));
    EXPECT_TRUE(hasMenu(QStringLiteral("u-bo")));

    // The form says which desk the invite opens: the active one alone, or every desk for an admin.
    const QLabel* scope = tab.findChild<QLabel*>(QStringLiteral("InviteScope"));
    EXPECT_EQ(scope->text(), QStringLiteral("The invite gives access to the desk \"Main Desk\" only."));
    EXPECT_TRUE(scope->isVisible());

    // A refused invite is said under the form; the fields keep their text.
    QLineEdit& email = field(tab, QStringLiteral("Email"));
    type(email, QStringLiteral(" cy@example.com "));
    server.enqueue(ScriptedHttpResponse::json(409, R"({"error":"Already invited"})"));
    button(tab, QStringLiteral("Invite"))->click();
    const QLabel* inviteError = tab.findChild<QLabel*>(QStringLiteral("InviteError"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return inviteError->isVisible(); }, 10'000));
    EXPECT_EQ(inviteError->text(), QStringLiteral("Already invited"));
    EXPECT_EQ(email.text(), QStringLiteral(" cy@example.com "));

    TeamInvite created
        = test::invite(QStringLiteral("QW-<i>1**2"), QStringLiteral("cy@example.com"), QString());
    created.emailSent = true;
    created.deepLink = QStringLiteral("fennowick://invite?code=QW-1**2");
    created.inviteURL = QStringLiteral("https://team.example.com/i/QW");
    server.enqueue(
        ScriptedHttpResponse::json(200, json::serialize(QJsonObject { { "invite", toJson(created) } })));
    button(tab, QStringLiteral("Invite"))->click();
    const QLabel* code = tab.findChild<QLabel*>(QStringLiteral("InviteCode"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return code->isVisible(); }, 10'000));
    EXPECT_EQ(code->text(), QStringLiteral("Invite Code: <b>QW-&lt;i&gt;1**2</b>"))
        << "the code is shown as it came, never as markup";
    test::RecordedHttpRequest sent;
    for (const test::RecordedHttpRequest& request : test::requestsTo(server, "/v1/invites"))
        if (request.method == "POST")
            sent = request;
    EXPECT_EQ(sent.jsonObject().value("deskIDs").toArray(), QJsonArray({ store.activeDeskID() }));
    EXPECT_EQ(sent.jsonObject().value("email").toString(), QStringLiteral("cy@example.com"));
    EXPECT_TRUE(email.text().isEmpty());
    EXPECT_FALSE(inviteError->isVisible());
    button(tab, QStringLiteral("Copy Link"))->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), *created.deepLink);
    button(tab, QStringLiteral("Copy Code"))->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), created.code);
    test::saveScreenshot(*settings.window, QStringLiteral("settings-team-admin"));
    // The card beside the team does not squeeze the desks: every desk keeps its buttons in sight.
    const KeyedRowList& desks = *tab.findChild<KeyedRowList*>(QStringLiteral("DeskList"));
    for (const QString& id : { QStringLiteral("default"), QStringLiteral("desk_support") }) {
        SCOPED_TRACE(id.toStdString());
        const QWidget* row = desks.rowWidget(id);
        const QList<QToolButton*> buttons = row->findChildren<QToolButton*>();
        ASSERT_FALSE(buttons.isEmpty());
        for (const QToolButton* tool : buttons) {
            EXPECT_TRUE(tool->isVisible()) << tool->accessibleName().toStdString();
            const QRect shown(tool->mapTo(&desks, QPoint(0, 0)), tool->size());
            EXPECT_TRUE(desks.rect().contains(shown)) << tool->accessibleName().toStdString();
        }
    }

    store.setTeamSession(
        test::teamSession(server.url(), QStringLiteral("tok"), TeamRole::member, QStringLiteral("u-bo")));
    EXPECT_FALSE(hasMenu(QStringLiteral("u-ann")));
    EXPECT_EQ(button(tab, QStringLiteral("Invite")), nullptr);
    EXPECT_FALSE(code->isVisible());
    test::saveScreenshot(*settings.window, QStringLiteral("settings-team-member"));
}

}  // namespace
}  // namespace kaplo
