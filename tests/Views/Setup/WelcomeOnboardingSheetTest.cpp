// The first-run welcome sheet with clicks and keys over a real store and a local team server stub: its
// cards and panels, what a pending invite fills in, each team request, an unfamiliar server confirmed
// first, what closes the sheet (and what must not), a reply that arrives after the sheet was skipped,
// and the account sheet that follows.

#include "Views/Setup/WelcomeOnboardingSheet.h"

#include "State/Preferences.h"
#include "State/TeamSupport.h"
#include "Storage/MailDatabase.h"
#include "Views/Look/KaploLottieBadge.h"
#include "Views/Look/MotionPreference.h"
#include "Views/Shell/MainWindowSheets.h"
#include "support/MailStoreHarness.h"
#include "support/QtPrinting.h"
#include "support/gui/Screenshots.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using namespace std::chrono_literals;
using test::LocalHttpServer;
using test::ScriptedHttpResponse;

void screenshot(QWidget& sheet, const QString& name)
{
    QTest::qWait(50);
    test::saveScreenshot(sheet, name);
}

// The sheet as it opens, then at the least height it can be given, where all of its form still shows.
void screenshotsAtBothHeights(QWidget& sheet, const QString& name)
{
    screenshot(sheet, name);
    const QSize fitted = sheet.size();
    sheet.resize(sheet.minimumSize());
    QTest::qWait(50);
    const auto* primary = sheet.findChild<QPushButton*>("primaryTeamAction");
    EXPECT_LE(primary->mapTo(&sheet, QPoint(0, primary->height())).y(), sheet.height()) << name.toStdString();
    screenshot(sheet, name + QStringLiteral("-smallest"));
    sheet.resize(fitted);
    QTest::qWait(50);
}

TEST(WelcomeTeamFormRules, HeaderTitleAndSubmitFollowTheMode)
{
    WelcomeTeamForm base;
    base.serverURL = QStringLiteral("https://team.example");
    base.email = QStringLiteral("ann@example.com");
    base.name = QStringLiteral("Ann");
    base.password = QStringLiteral("12345678");
    base.inviteCode = QStringLiteral("qw-1");
    base.resetCode = QStringLiteral("123456");
    const auto with = [&](SetupChoice choice, auto change) {
        WelcomeTeamForm form = base;
        form.choice = choice;
        change(form);
        return form;
    };
    const auto same = [](WelcomeTeamForm&) {};
    const auto forgot = [](WelcomeTeamForm& form) { form.showForgotPassword = true; };
    const auto codeSent = [](WelcomeTeamForm& form) {
        form.showForgotPassword = true;
        form.resetCodeSent = true;
    };
    using Choice = SetupChoice;
    const struct {
        const char* name;
        WelcomeTeamForm form;
        bool canSubmit;
    } rows[] = {
        { "create, complete", with(Choice::createTeam, same), true },
        { "create without a team name", with(Choice::createTeam, [](auto& f) { f.orgName.clear(); }), true },
        { "a blank e-mail", with(Choice::createTeam, [](auto& f) { f.email = " \n"; }), false },
        { "a blank server", with(Choice::signIn, [](auto& f) { f.serverURL = "  "; }), false },
        { "a blank name", with(Choice::joinTeam, [](auto& f) { f.name = " "; }), false },
        { "7 characters", with(Choice::createTeam, [](auto& f) { f.password = "1234567"; }), false },
        { "8 characters with spaces", with(Choice::signIn, [](auto& f) { f.password = " 12345 "; }), false },
        { "8 characters, two of them spaces", with(Choice::signIn, [](auto& f) { f.password = " 123456 "; }),
            true },
        { "join without an invite code", with(Choice::joinTeam, [](auto& f) { f.inviteCode.clear(); }),
            false },
        { "join with a code of spaces", with(Choice::joinTeam, [](auto& f) { f.inviteCode = "   "; }),
            false },
        { "sign-in needs no name", with(Choice::signIn, [](auto& f) { f.name.clear(); }), true },
        { "reset request needs no password",
            with(Choice::signIn,
                [&](auto& f) {
                    forgot(f);
                    f.password.clear();
                }),
            true },
        { "reset completion without a code",
            with(Choice::signIn,
                [&](auto& f) {
                    codeSent(f);
                    f.resetCode.clear();
                }),
            false },
        { "reset completion with a code of spaces",
            with(Choice::signIn,
                [&](auto& f) {
                    codeSent(f);
                    f.resetCode = "  ";
                }),
            true },
        { "reset completion with a short password",
            with(Choice::signIn,
                [&](auto& f) {
                    codeSent(f);
                    f.password = "short";
                }),
            false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(canSubmitTeamForm(row.form), row.canSubmit);
    }

    const struct {
        WelcomeTeamForm form;
        QString header;
        QString title;
    } titles[] = {
        { with(Choice::solo, same), "", "Continue" },
        { with(Choice::createTeam, same), "Create a Team Workspace (Admin)", "Create Team & Continue" },
        { with(Choice::joinTeam, same), "Join Existing Team with Invite Code", "Join Team" },
        { with(Choice::signIn, same), "Sign In to Team Workspace", "Sign In" },
        { with(Choice::signIn, forgot), "Reset Password", "Send Reset Code" },
        { with(Choice::signIn, codeSent), "Reset Password", "Reset & Sign In" },
        { with(Choice::joinTeam, [](auto& f) { f.isBusy = true; }), "Join Existing Team with Invite Code",
            "Connecting…" },
    };
    for (const auto& row : titles) {
        SCOPED_TRACE(row.title.toStdString());
        EXPECT_EQ(teamHeaderLabel(row.form), row.header);
        EXPECT_EQ(primaryTeamButtonTitle(row.form), row.title);
    }
}

class WelcomeSheetTest : public ::testing::Test {
protected:
    WelcomeSheetTest()
    {
        team.route("GET", "/v1/sync", test::snapshotReply({}));
        team.route("GET", "/v1/invites", test::invitesReply({}));
        team.route("GET", "/v1/events", ScriptedHttpResponse::eventStream());
        store().setDesks(harness.database().loadDesks());
    }

    MailStore& store() { return harness.store(); }

    std::unique_ptr<WelcomeOnboardingDialog> open()
    {
        auto sheet = std::make_unique<WelcomeOnboardingDialog>(store());
        sheet->show();
        sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        return sheet;
    }

    static QPushButton& button(QWidget& sheet, const QString& text)
    {
        for (QPushButton* candidate : sheet.findChildren<QPushButton*>()) {
            if (candidate->text() == text && candidate->isVisible())
                return *candidate;
        }
        ADD_FAILURE() << "no visible button " << text.toStdString();
        return *sheet.findChild<QPushButton*>();
    }
    static QLineEdit& field(QWidget& sheet, const QString& name)
    {
        auto* found = sheet.findChild<QLineEdit*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return *found;
    }
    // As a user types: a click into the field, then each key to whatever has the focus at that moment.
    static void type(QWidget& sheet, const QString& name, const QString& text)
    {
        QLineEdit& edit = field(sheet, name);
        QTest::mouseClick(&edit, Qt::LeftButton);
        // The window's own focus: another test's window on the shared display may hold the keyboard.
        QWidget& window = *edit.window();
        ASSERT_EQ(window.focusWidget(), &edit) << name.toStdString();
        QTest::keyClick(window.focusWidget(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar character : text)
            QTest::keyClicks(window.focusWidget(), QString(character));
    }
    static void click(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton); }
    static QAbstractButton& card(QWidget& sheet, SetupChoice choice)
    {
        return *sheet.findChild<QAbstractButton*>(QStringLiteral("choiceCard:") + toString(choice));
    }
    // Presses the primary button and confirms the local stub, which the store does not know yet.
    void submitConfirmingTheServer(WelcomeOnboardingDialog& sheet)
    {
        click(*sheet.findChild<QPushButton*>("primaryTeamAction"));
        ASSERT_EQ(sheet.serverAwaitingConfirmation(), QStringLiteral("127.0.0.1"));
        EXPECT_TRUE(team.requests().isEmpty());
        click(button(sheet, "Continue"));
    }

    LocalHttpServer team;
    test::MailStoreHarness harness;
};

// A pending invite opens Join Team with its code and server, the keyboard in its first field; a pending
// server alone fills the field while solo stays; "Already have a Team account? Sign In" highlights
// Create Team.
TEST_F(WelcomeSheetTest, APendingInviteOpensJoinTeam)
{
    store().setPendingInviteCode(QStringLiteral("QW-ABCD-EFGH-IJKL"));
    store().setPendingInviteServerURL(QStringLiteral("https://acme.example"));
    {
        auto sheet = open();
        EXPECT_EQ(sheet->form().choice, SetupChoice::joinTeam);
        EXPECT_TRUE(card(*sheet, SetupChoice::joinTeam).isChecked());
        EXPECT_EQ(field(*sheet, "Invite Code").text(), QStringLiteral("QW-ABCD-EFGH-IJKL"));
        EXPECT_EQ(field(*sheet, "Team Server URL").text(), QStringLiteral("https://acme.example"));
        // Typing starts in the form's first field, whole words with their spaces.
        ASSERT_EQ(sheet->focusWidget(), &field(*sheet, "Your Name"));
        QTest::keyClicks(sheet->focusWidget(), QStringLiteral("Ann Example"));
        EXPECT_EQ(sheet->form().name, QStringLiteral("Ann Example"));
        EXPECT_EQ(sheet->form().choice, SetupChoice::joinTeam);
        screenshot(*sheet, QStringLiteral("welcome-join"));
        // Escape in the team form is "Skip for Now": the invite stays pending.
        QTest::keyClick(&field(*sheet, "Your Name"), Qt::Key_Escape);
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_TRUE(store().hasCompletedOnboarding());
        EXPECT_EQ(store().pendingInviteCode(), QStringLiteral("QW-ABCD-EFGH-IJKL"));
    }
    store().setPendingInviteCode(std::nullopt);
    auto sheet = open();
    EXPECT_EQ(sheet->form().choice, SetupChoice::solo);
    EXPECT_EQ(sheet->form().serverURL, QStringLiteral("https://acme.example"));
    EXPECT_TRUE(sheet->form().name.isEmpty() && sheet->form().inviteCode.isEmpty());
    click(button(*sheet, "Already have a Team account? Sign In"));
    EXPECT_TRUE(card(*sheet, SetupChoice::createTeam).isChecked());
    EXPECT_EQ(sheet->findChild<QLabel*>("teamHeader")->text(), QStringLiteral("Sign In to Team Workspace"));
}

// An invite link's unfamiliar server waits for the user's word in the sheet, in solo too; trusting it
// fills the server field, and joining then asks nothing more. The answer takes the question's place:
// the form stays where it was, under the pointer that answered.
TEST_F(WelcomeSheetTest, AnInviteLinksServerIsUsedOnlyOnceTrusted)
{
    // The join form as it stands without a question above it: the room from its first field down.
    int roomBelowFormTop = 0;
    {
        auto plain = open();
        click(card(*plain, SetupChoice::joinTeam));
        roomBelowFormTop = plain->height() - field(*plain, "Your Name").mapTo(plain.get(), QPoint(0, 0)).y();
        screenshotsAtBothHeights(*plain, QStringLiteral("welcome-invite-before"));
    }
    store().handleIncomingURL(QUrl(QStringLiteral("fennowick://join?code=abc&server=%1")
                                       .arg(QString(QUrl::toPercentEncoding(team.url())))));
    auto sheet = open();
    QWidget* strip = sheet->findChild<QWidget*>("inviteServerConfirmation");
    ASSERT_TRUE(strip->isVisible());
    EXPECT_TRUE(sheet->findChild<QLabel*>("inviteServerText")->text().contains(QStringLiteral("127.0.0.1")));
    EXPECT_NE(sheet->form().serverURL, team.url());
    screenshotsAtBothHeights(*sheet, QStringLiteral("welcome-invite-server"));
    QLineEdit& name = field(*sheet, "Your Name");
    const QPoint formBefore = name.mapTo(sheet.get(), QPoint(0, 0));
    const QRect stripBefore = strip->geometry();
    const int heightBefore = sheet->height();
    // The question adds its own height and no more: no gaps open above or below the form.
    EXPECT_EQ(heightBefore - formBefore.y(), roomBelowFormTop);

    click(button(*sheet, "Trust This Server"));
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->geometry(), stripBefore);
    EXPECT_EQ(name.mapTo(sheet.get(), QPoint(0, 0)), formBefore);
    EXPECT_EQ(sheet->findChild<QLabel*>("inviteServerText")->text(),
        QStringLiteral("This invite uses the team server 127.0.0.1."));
    EXPECT_EQ(field(*sheet, "Team Server URL").text(), team.url());
    EXPECT_EQ(sheet->height(), heightBefore);
    screenshotsAtBothHeights(*sheet, QStringLiteral("welcome-invite-server-trusted"));

    // Joining sends at once: the server was trusted a moment ago.
    team.route("POST", "/v1/auth/register",
        test::signInReply(test::teamSession(team.url(), QStringLiteral("tok"), TeamRole::member)));
    type(*sheet, "Your Name", "Bob");
    type(*sheet, "Work Email (e.g. alex@company.com)", "bob@example.com");
    type(*sheet, "Password (8+ characters)", "bobs horse");
    click(*sheet->findChild<QPushButton*>("primaryTeamAction"));
    EXPECT_EQ(sheet->serverAwaitingConfirmation(), std::nullopt);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !test::requestsTo(team, "/v1/auth/register").isEmpty(); }, 10'000));
}

// The sign-in fields start empty and show what to type: an example address, a code shaped as the team
// server makes them.
TEST_F(WelcomeSheetTest, TheTeamFieldsStartEmptyWithExamples)
{
    auto sheet = open();
    click(card(*sheet, SetupChoice::joinTeam));
    EXPECT_TRUE(field(*sheet, "Team Server URL").text().isEmpty());
    EXPECT_EQ(field(*sheet, "Team Server URL").placeholderText(),
        QStringLiteral("Team Server URL (e.g. https://team.example.com)"));
    EXPECT_EQ(field(*sheet, "Invite Code").placeholderText(),
        QStringLiteral("Invite Code (e.g. 7KQ2M9XH4TPW8NRD3FJA)"));
    screenshot(*sheet, QStringLiteral("welcome-join-empty"));
}

// Every field of every mode takes whole words with spaces: typing keeps the focus in the field, and
// a space never presses a button.
TEST_F(WelcomeSheetTest, EveryFieldTakesWholeStrings)
{
    store().rememberTeamServer(team.url());
    auto sheet = open();
    const auto reachMode = [&](TeamFormMode mode) {
        switch (mode) {
        case TeamFormMode::create:
            click(card(*sheet, SetupChoice::createTeam));
            break;
        case TeamFormMode::join:
            click(card(*sheet, SetupChoice::joinTeam));
            break;
        case TeamFormMode::signIn:
            click(card(*sheet, SetupChoice::solo));
            click(button(*sheet, "Already have a Team account? Sign In"));
            break;
        case TeamFormMode::resetRequest:
            click(*sheet->findChild<QPushButton*>("forgotPassword"));
            break;
        case TeamFormMode::resetCompletion:
            team.enqueue(ScriptedHttpResponse::json(200, R"({"ok":true,"emailSent":true})"));
            type(*sheet, "Team Server URL", team.url());
            type(*sheet, "Work Email (e.g. alex@company.com)", "wanda@example.com");
            QSignalSpy ended(sheet.get(), &WelcomeOnboardingDialog::teamActionEnded);
            click(button(*sheet, "Send Reset Code"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 10'000));
            break;
        }
        ASSERT_EQ(sheet->form().mode(), mode);
    };
    const struct {
        const char* name;
        TeamFormMode mode;
    } modes[] = {
        { "create", TeamFormMode::create },
        { "join", TeamFormMode::join },
        { "sign in", TeamFormMode::signIn },
        { "reset request", TeamFormMode::resetRequest },
        { "reset completion", TeamFormMode::resetCompletion },
    };
    for (const auto& row : modes) {
        SCOPED_TRACE(row.name);
        reachMode(row.mode);
        for (QLineEdit* edit : sheet->findChildren<QLineEdit*>()) {
            if (!edit->isVisible())
                continue;
            SCOPED_TRACE(edit->objectName().toStdString());
            type(*sheet, edit->objectName(), "Wanda Walker ");
            EXPECT_EQ(edit->text(), QStringLiteral("Wanda Walker "));
            EXPECT_EQ(edit->window()->focusWidget(), edit);
            ASSERT_TRUE(sheet->isVisible());
        }
        screenshot(
            *sheet, QStringLiteral("welcome-typed-") + QString::fromLatin1(row.name).replace(' ', '-'));
    }
    EXPECT_FALSE(store().hasCompletedOnboarding());
}

// The header band keeps its height whatever the panel below; the sheet grows for the team form and
// shrinks back for the solo panel.
TEST_F(WelcomeSheetTest, TheSheetFitsItsPanelAndTheHeaderKeepsItsHeight)
{
    auto sheet = open();
    auto* header = sheet->findChild<QWidget*>("welcomeHeader");
    QTest::qWait(50);
    const int headerHeight = header->height();
    const int soloHeight = sheet->height();
    click(card(*sheet, SetupChoice::createTeam));
    QTest::qWait(50);
    EXPECT_GT(sheet->height(), soloHeight);
    EXPECT_EQ(header->height(), headerHeight);
    click(card(*sheet, SetupChoice::solo));
    QTest::qWait(50);
    EXPECT_EQ(sheet->height(), soloHeight);
    EXPECT_EQ(header->height(), headerHeight);
    screenshot(*sheet, QStringLiteral("welcome-solo-after-team"));
}

// Each mode sends its one request, fields as typed (only the server trimmed, and remembered first);
// an unfamiliar server is named and confirmed before anything is sent.
TEST_F(WelcomeSheetTest, EachModeSendsItsRequest)
{
    const struct {
        const char* name;
        SetupChoice choice;
        QByteArray target;
        QStringList keys;
    } rows[] = {
        { "create", SetupChoice::createTeam, "/v1/auth/register",
            { "email", "name", "orgName", "password" } },
        { "join", SetupChoice::joinTeam, "/v1/auth/register", { "email", "inviteCode", "name", "password" } },
        { "sign in", SetupChoice::signIn, "/v1/auth/login", { "email", "password" } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::MailStoreHarness fresh;
        // An account from before, in the cache that the team's merge reloads the list from.
        fresh.database().saveAccount(IMAPAccount::make(QUuid::createUuid(), "Work", "ann@example.com",
            "imap.example.com", 993, IMAPSecurityMode::tls, "ann", std::nullopt, std::nullopt, std::nullopt,
            MailAuthMethod::password, QStringLiteral("default"), CorrespondenceVisibility::privateOnly,
            QDateTime::currentDateTimeUtc()));
        fresh.store().setAccounts(fresh.database().loadAccounts());
        LocalHttpServer server;
        server.route("GET", "/v1/sync", test::snapshotReply({}));
        server.route("GET", "/v1/events", ScriptedHttpResponse::eventStream());
        server.enqueue(test::signInReply(test::teamSession(server.url(), "tok", TeamRole::admin)));
        WelcomeOnboardingDialog sheet(fresh.store());
        sheet.show();
        sheet.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        if (row.choice == SetupChoice::signIn)
            click(button(sheet, "Already have a Team account? Sign In"));
        else
            click(card(sheet, row.choice));
        if (row.choice != SetupChoice::signIn)
            type(sheet, "Your Name", " Ann ");
        type(sheet, "Work Email (e.g. alex@company.com)", " ann@example.com ");
        type(sheet, "Password (8+ characters)", "pass word");
        if (row.choice == SetupChoice::createTeam)
            type(sheet, "Company / Team Name", "  ");
        if (row.choice == SetupChoice::joinTeam)
            type(sheet, "Invite Code", " qw-abc ");
        type(sheet, "Team Server URL", " " + server.url() + " ");
        if (row.choice == SetupChoice::createTeam)
            screenshot(sheet, QStringLiteral("welcome-create"));
        if (row.choice == SetupChoice::signIn)
            screenshot(sheet, QStringLiteral("welcome-sign-in"));

        click(*sheet.findChild<QPushButton*>("primaryTeamAction"));
        ASSERT_EQ(sheet.serverAwaitingConfirmation(), QStringLiteral("127.0.0.1"));
        click(button(sheet, "Cancel"));
        EXPECT_TRUE(server.requests().isEmpty());
        EXPECT_FALSE(fresh.settings()->contains(preferenceKeys::teamLastServerURL));
        click(*sheet.findChild<QPushButton*>("primaryTeamAction"));
        click(button(sheet, "Continue"));
        EXPECT_EQ(sheet.findChild<QPushButton*>("primaryTeamAction")->text(), QStringLiteral("Connecting…"));
        EXPECT_EQ(fresh.settings()->value(preferenceKeys::teamLastServerURL).toString(), server.url());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.isVisible(); }, 10'000));

        const test::RecordedHttpRequest request = test::requestsTo(server, row.target).value(0);
        const QJsonObject body = request.jsonObject();
        QStringList keys = body.keys();
        keys.sort();
        EXPECT_EQ(keys, row.keys);
        EXPECT_EQ(body.value("email").toString(), QStringLiteral(" ann@example.com "));
        EXPECT_EQ(body.value("password").toString(), QStringLiteral("pass word"));
        if (row.choice == SetupChoice::createTeam) {
            EXPECT_EQ(body.value("orgName").toString(), QStringLiteral("  "));
        }
        if (row.choice == SetupChoice::joinTeam) {
            EXPECT_EQ(body.value("inviteCode").toString(), QStringLiteral(" qw-abc "));
        }
        EXPECT_TRUE(fresh.store().teamSession().has_value());
        EXPECT_TRUE(fresh.store().hasCompletedOnboarding());
        // The account from before is there: no account sheet follows.
        EXPECT_FALSE(fresh.store().showAddAccountSheet());
    }
}

// A refusal shows the server's text and keeps everything typed; the trimmed address is remembered all
// the same. A reset request shows one information line whatever the server says it sent.
TEST_F(WelcomeSheetTest, FailuresAndTheResetRequestStayInTheForm)
{
    store().rememberTeamServer(team.url());
    auto sheet = open();
    QSignalSpy ended(sheet.get(), &WelcomeOnboardingDialog::teamActionEnded);
    click(button(*sheet, "Already have a Team account? Sign In"));
    type(*sheet, "Work Email (e.g. alex@company.com)", "ann@example.com");
    type(*sheet, "Password (8+ characters)", "12345678");
    type(*sheet, "Team Server URL", "  " + team.url() + "/  ");
    team.enqueue(ScriptedHttpResponse::json(401, R"({"error":"Nope"})"));
    QTest::keyClick(&field(*sheet, "Team Server URL"), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, 10'000));
    EXPECT_EQ(sheet->errorMessage(), QStringLiteral("Nope"));
    EXPECT_TRUE(sheet->findChild<QLabel*>("teamError")->isVisible());
    EXPECT_EQ(field(*sheet, "Password (8+ characters)").text(), QStringLiteral("12345678"));
    EXPECT_EQ(harness.settings()->value(preferenceKeys::teamLastServerURL).toString(), team.url() + "/");
    EXPECT_FALSE(store().teamSession());
    screenshot(*sheet, QStringLiteral("welcome-sign-in-failed"));

    // Sent with a click: the focus comes back to the button, not to a card where a Space would switch.
    team.enqueue(ScriptedHttpResponse::json(401, R"({"error":"Nope"})"));
    auto* primary = sheet->findChild<QPushButton*>("primaryTeamAction");
    click(*primary);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 2; }, 10'000));
    EXPECT_EQ(sheet->focusWidget(), primary);

    for (const QByteArray& reply :
        { QByteArray(R"({"ok":true,"emailSent":false})"), QByteArray(R"({"ok":true,"emailSent":true})") }) {
        click(*sheet->findChild<QPushButton*>("forgotPassword"));
        if (sheet->form().showForgotPassword == false)
            click(*sheet->findChild<QPushButton*>("forgotPassword"));
        EXPECT_EQ(sheet->findChild<QLabel*>("teamHeader")->text(), QStringLiteral("Reset Password"));
        EXPECT_FALSE(sheet->errorMessage());
        team.enqueue(ScriptedHttpResponse::json(200, reply));
        const qsizetype before = ended.count();
        click(button(*sheet, "Send Reset Code"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == before + 1; }, 10'000));
        EXPECT_EQ(sheet->infoMessage(),
            QStringLiteral("If an account exists for ann@example.com, a 6-digit code was sent."));
        EXPECT_TRUE(sheet->form().resetCodeSent);
        EXPECT_TRUE(field(*sheet, "6-digit Reset Code").isVisible());
        EXPECT_TRUE(field(*sheet, "New Password (8+ chars)").isVisible());
        EXPECT_EQ(field(*sheet, "New Password (8+ chars)").text(), QStringLiteral("12345678"));
    }
    screenshot(*sheet, QStringLiteral("welcome-reset"));
    EXPECT_TRUE(sheet->isVisible());
}

// What closes the sheet: Escape does nothing in solo; Return never skips; the close button skips.
TEST_F(WelcomeSheetTest, OnlyItsOwnButtonsAndTheCloseButtonCloseIt)
{
    auto sheet = open();
    screenshot(*sheet, QStringLiteral("welcome-solo"));
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(store().hasCompletedOnboarding());

    click(card(*sheet, SetupChoice::createTeam));
    type(*sheet, "Your Name", "Ann");
    QTest::keyClick(&field(*sheet, "Your Name"), Qt::Key_Return);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(store().hasCompletedOnboarding());

    sheet->close();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(store().hasCompletedOnboarding());
}

// Solo leads to the account sheet, presented by the window's sheets host once the welcome sheet has
// closed; so does a team sign-in that brought no account.
TEST_F(WelcomeSheetTest, TheAccountSheetFollowsOnceTheWelcomeSheetClosed)
{
    QWidget window;
    window.resize(900, 700);
    window.show();
    MainWindowSheetsHost host(store(), window, mainWindowSheets());
    store().setPendingInviteCode(QStringLiteral("ABC"));
    store().setPendingInviteServerURL(QStringLiteral("https://acme.example"));
    store().setShowWelcomeSheet(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.currentSheet() != nullptr; }, 5000));
    auto* welcome = qobject_cast<WelcomeOnboardingDialog*>(host.currentSheet());
    ASSERT_NE(welcome, nullptr);
    click(card(*welcome, SetupChoice::solo));
    QTest::keyClick(welcome, Qt::Key_Return);
    EXPECT_EQ(store().pendingInviteCode(), std::nullopt);
    EXPECT_EQ(store().pendingInviteServerURL(), QStringLiteral("https://acme.example"));
    EXPECT_TRUE(store().hasCompletedOnboarding());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return host.currentSheet() && host.currentSheet()->windowTitle() == "Add Mail Account"; },
        5000));
    EXPECT_FALSE(store().showWelcomeSheet());
    host.currentSheet()->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.currentSheet() == nullptr; }, 5000));

    // A team sign-in whose snapshot brought no account: the account sheet follows too.
    store().rememberTeamServer(team.url());
    store().setShowWelcomeSheet(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.currentSheet() != nullptr; }, 5000));
    welcome = qobject_cast<WelcomeOnboardingDialog*>(host.currentSheet());
    ASSERT_NE(welcome, nullptr);
    welcome->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(welcome));
    click(button(*welcome, "Already have a Team account? Sign In"));
    type(*welcome, "Work Email (e.g. alex@company.com)", "ann@example.com");
    type(*welcome, "Password (8+ characters)", "12345678");
    type(*welcome, "Team Server URL", team.url());
    team.enqueue(test::signInReply(test::teamSession(team.url(), "tok", TeamRole::member)));
    click(button(*welcome, "Sign In"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return host.currentSheet() && host.currentSheet()->windowTitle() == "Add Mail Account"; },
        10'000));
    EXPECT_TRUE(store().teamSession().has_value());
    EXPECT_EQ(store().pendingInviteServerURL(), std::nullopt);
}

// "Skip for Now" while the server is slow: the sheet is gone, the reply still signs in and completes
// onboarding, a sheet opened since then stays open, and only success cleared the invite.
TEST_F(WelcomeSheetTest, ASkippedSheetLetsTheLateReplyFinish)
{
    store().rememberTeamServer(team.url());
    store().setPendingInviteCode(QStringLiteral("ABC"));
    team.route("POST", "/v1/auth/register", ScriptedHttpResponse::eventStream());
    QPointer<WelcomeOnboardingDialog> first = open().release();
    first->setAttribute(Qt::WA_DeleteOnClose);
    type(*first, "Your Name", "Ann");
    type(*first, "Work Email (e.g. alex@company.com)", "ann@example.com");
    type(*first, "Password (8+ characters)", "12345678");
    click(button(*first, "Join Team"));
    ASSERT_TRUE(team.waitForStreams(1));
    EXPECT_FALSE(first->findChild<QPushButton*>("primaryTeamAction")->isEnabled());
    screenshot(*first, QStringLiteral("welcome-connecting"));
    click(button(*first, "Skip for Now"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000));
    EXPECT_EQ(store().pendingInviteCode(), QStringLiteral("ABC"));

    store().setHasCompletedOnboarding(false);
    auto second = open();
    QJsonObject reply = toJson(test::teamSession(team.url(), "tok", TeamRole::member));
    reply.remove(QStringLiteral("serverURL"));
    team.sendChunk(0, json::serialize(reply));
    team.finishStream(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().teamSession().has_value(); }, 10'000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().hasCompletedOnboarding(); }, 10'000));
    EXPECT_EQ(store().pendingInviteCode(), std::nullopt);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(WelcomeSheetTest, ReducedMotionShowsTheGreenCheck)
{
    MotionPreference::instance().overrideReduceMotion(true);
    auto sheet = open();
    auto* badge = sheet->findChild<KaploLottieBadge*>("welcomeBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->showsFallback());
    EXPECT_EQ(KaploLottieBadge::fallbackSymbol(KaploLottieAsset::fennowick),
        QStringLiteral("checkmark.circle.fill"));
    screenshot(*sheet, QStringLiteral("welcome-reduced-motion"));
    MotionPreference::instance().overrideReduceMotion(std::nullopt);
}

}  // namespace
}  // namespace kaplo
