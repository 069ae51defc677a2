// The account sheet as a new user meets it, with clicks and keys, over a real store whose sync service
// speaks to the throw-away Dovecot and SMTP server: the connection test, connecting a password account
// (stored, on its desk, in Reception, synced, shared with the team stub when it should be), a retry
// after a failed save, the browser sign-in, editing, and the form's layout in each mode.

#include "Views/Setup/AddAccountSheet.h"

#include "IMAP/IMAPIdleMonitor.h"
#include "IMAP/IMAPSyncService.h"
#include "Storage/MailDatabase.h"
#include "support/BrowserStandIn.h"
#include "support/LocalHttpServer.h"
#include "support/MailStoreHarness.h"
#include "support/Maildir.h"
#include "support/QtPrinting.h"
#include "support/StoreOnMailServers.h"
#include "support/TemporaryCache.h"
#include "support/gui/Screenshots.h"
#include "support/gui/WindowActivation.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using namespace std::chrono_literals;
using Mode = AccountSetupMode;

const QString otherDesk = QStringLiteral("desk_other");

// The sheet's widgets by the names a user reads on screen.
struct SheetView {
    AddAccountSheet& sheet;

    QLineEdit& field(const QString& name) const
    {
        auto* found = sheet.findChild<QLineEdit*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return *found;
    }
    QComboBox& picker(const QString& name) const { return *sheet.findChild<QComboBox*>(name); }
    QPushButton& button(const QString& text) const
    {
        for (QPushButton* candidate : sheet.findChildren<QPushButton*>()) {
            if (candidate->text() == text)
                return *candidate;
        }
        ADD_FAILURE() << "no button " << text.toStdString();
        return *sheet.findChild<QPushButton*>();
    }
    QAbstractButton& tile(Mode mode) const
    {
        return *sheet.findChild<QAbstractButton*>(QStringLiteral("providerTile:") + toString(mode));
    }
    QWidget& section(const QString& name) const { return *sheet.findChild<QWidget*>(name); }
    QString status() const { return sheet.findChild<QLabel*>(QStringLiteral("statusText"))->text(); }
    bool statusShown() const { return sheet.findChild<QWidget*>(QStringLiteral("statusLine"))->isVisible(); }

    // Replaces a field's text as a user does: select all, then type.
    void type(const QString& name, const QString& text) const
    {
        QLineEdit& edit = field(name);
        edit.setFocus();
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(&edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(&edit, text);
    }
    // Moves a closed picker down or up by keys until it shows `text`.
    void choose(const QString& name, const QString& text) const
    {
        QComboBox& combo = picker(name);
        combo.setFocus();
        const int target = combo.findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        while (combo.currentIndex() != target)
            QTest::keyClick(&combo, combo.currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }
};

// Once the layouts that the last change asked for have run, as a user would see the sheet.
void screenshot(QWidget& sheet, const QString& name)
{
    QTest::qWait(50);
    test::saveScreenshot(sheet, name);
}

class AddAccountSheetTest : public test::UserOnMailServers {
protected:
    void SetUp() override
    {
        UserOnMailServers::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::Maildir(dovecot->mailRoot, user.name).deliver(test::testMessage(1));

        IMAPSyncService::Settings settings;
        settings.transportFactory = localTransports();
        OAuth2Coordinator::Settings oauth;
        oauth.endpoints = [base = tokenEndpoint.url()](OAuth2Provider provider) {
            return OAuth2Endpoints { authorizeEndpoint(provider), QUrl(base + "/token") };
        };
        oauth.redirectTimeout = 10s;
        settings.oauth = OAuth2Coordinator(oauth);
        harness = std::make_unique<test::MailStoreHarness>(MailStoreTimings {}, std::move(settings),
            [this, transports = localTransports()](MailStoreEnvironment& environment) {
                environment.makeIdleMonitor
                    = [transports] { return std::make_unique<IMAPIdleMonitor>(transports); };
                environment.openURL = [this](const QUrl& url) { return redirectBrowser(url); };
            });
        store().setDesks(harness->database().loadDesks());
        store().setTrays(harness->database().loadTrays(store().activeDeskID()));
    }

    MailStore& store() { return harness->store(); }

    void addSecondDesk()
    {
        harness->database().saveDesk(Desk { otherDesk, "Projects", "", "", false, 1 }, true);
        store().setDesks(harness->database().loadDesks());
    }

    // The providers' hosts lead to the local Dovecot's TLS port; everything trusts the test CA.
    SocketTransportFactory localTransports() const
    {
        return [dovecot = *dovecot](const QString& host, quint16 port,
                   IMAPSecurityMode security) -> std::unique_ptr<SocketTransport> {
            const auto real = socketTransportFactory({ test::testCertificates().authority() });
            if (host == imapHost(OAuth2Provider::google))
                return real(dovecot.host, dovecot.imapsPort, IMAPSecurityMode::tls);
            return real(host, port, security);
        };
    }

    // As the user's browser would after signing in: back to the sheet's redirect address with a code.
    // Without a browser (`browserOpens` false) nothing comes back and the opening fails.
    bool redirectBrowser(const QUrl& authorization)
    {
        if (!browserOpens)
            return false;
        const QUrlQuery query(authorization);
        const QUrl redirect(query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
        const QByteArray target = redirect.path().toUtf8()
            + "?state=" + query.queryItemValue("state", QUrl::FullyDecoded).toLatin1() + "&code=4%2F0AbC";
        browser = std::make_unique<test::BrowserStandIn>(
            redirect.port(), QList<QByteArray> { "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" });
        return true;
    }
    bool browserOpens = true;

    std::unique_ptr<AddAccountSheet> open(std::optional<IMAPAccount> editing = std::nullopt)
    {
        auto sheet = std::make_unique<AddAccountSheet>(store(), std::move(editing));
        sheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        return sheet;
    }

    // A new password account on the local servers, typed in mode Other.
    void fillOtherAccount(const SheetView& view, const QString& password)
    {
        QTest::mouseClick(&view.tile(Mode::other), Qt::LeftButton);
        view.type("Email Address", user.name + "@example.com");
        view.type("Password", password);
        view.type("Hostname", dovecot->host);
        view.choose("imapSecurity", "STARTTLS");
        view.type("imapPort", QString::number(dovecot->imapPort));
        view.type("Username", user.name);
        view.type("SMTP Host", smtp->host);
        view.choose("smtpSecurity", "STARTTLS");
        view.type("smtpPort", QString::number(smtp->startTLSPort));
    }

    static bool waitForActionEnd(QSignalSpy& ended, int count = 1)
    {
        return QTest::qWaitFor([&] { return ended.count() >= count; }, 30'000);
    }

    IMAPAccount storedAccount(MailAuthMethod method = MailAuthMethod::password, bool storePassword = true)
    {
        IMAPAccount account = IMAPAccount::make(QUuid::createUuid(), "Work", user.name + "@example.com",
            dovecot->host, dovecot->imapPort, IMAPSecurityMode::starttls, user.name, smtp->host,
            smtp->startTLSPort, IMAPSecurityMode::starttls, method, QStringLiteral("default"),
            CorrespondenceVisibility::privateOnly, QDateTime::currentDateTimeUtc());
        if (storePassword)
            harness->service().addOrUpdateAccount(account, user.password);
        else
            harness->database().saveAccount(account);
        store().setAccounts(harness->database().loadAccounts());
        return account;
    }

    test::LocalHttpServer tokenEndpoint;
    std::unique_ptr<test::BrowserStandIn> browser;
    std::unique_ptr<test::MailStoreHarness> harness;
};

// Both servers verified; then a wrong password fails at IMAP and never reaches the SMTP server (a
// listener that counts connections stands in for it); a blank SMTP host is tested as the save stores
// it, inferred from the IMAP host.
TEST_F(AddAccountSheetTest, TheConnectionTestSaysWhatPassedAndWhatFailed)
{
    auto sheet = open();
    const SheetView view { *sheet };
    QSignalSpy ended(&sheet->model(), &AccountSheetModel::actionEnded);
    fillOtherAccount(view, user.password);
    const qsizetype folders = harness->service().testConnection(dovecot->host, dovecot->imapPort,
        IMAPSecurityMode::starttls, user.name, user.password, MailAuthMethod::password);

    QTest::mouseClick(&view.button("Test Connection"), Qt::LeftButton);
    EXPECT_TRUE(sheet->model().isTesting());
    EXPECT_FALSE(view.button("Test Connection").isEnabled());
    ASSERT_TRUE(waitForActionEnd(ended));
    EXPECT_EQ(view.status(), QStringLiteral("IMAP (%1 folders) and SMTP both verified.").arg(folders));
    EXPECT_FALSE(sheet->model().statusIsError());
    EXPECT_TRUE(view.button("Test Connection").isEnabled());
    screenshot(*sheet, QStringLiteral("account-sheet-test-verified"));
    EXPECT_TRUE(harness->database().loadAccounts().isEmpty());

    QTcpServer smtpStandIn;
    ASSERT_TRUE(smtpStandIn.listen(QHostAddress::LocalHost));
    view.type("smtpPort", QString::number(smtpStandIn.serverPort()));
    view.type("Password", "wrong");
    QTest::mouseClick(&view.button("Test Connection"), Qt::LeftButton);
    ASSERT_TRUE(waitForActionEnd(ended, 2));
    EXPECT_TRUE(sheet->model().statusIsError());
    EXPECT_EQ(view.status(),
        QStringLiteral("The IMAP server at %1:%2 refused the user name or password. It said: NO "
                       "[AUTHENTICATIONFAILED] Authentication failed.")
            .arg(dovecot->host)
            .arg(dovecot->imapPort));
    QTest::qWait(100);
    EXPECT_FALSE(smtpStandIn.hasPendingConnections());
    EXPECT_EQ(sheet->focusWidget(), &view.button("Test Connection")) << "not a provider tile";
    screenshot(*sheet, QStringLiteral("account-sheet-test-failed"));

    // A host without the "imap." prefix infers itself as the SMTP host.
    view.type("Password", user.password);
    view.type("SMTP Host", QString());
    view.type("smtpPort", QString::number(smtp->startTLSPort));
    QTest::mouseClick(&view.button("Test Connection"), Qt::LeftButton);
    ASSERT_TRUE(waitForActionEnd(ended, 3));
    EXPECT_FALSE(sheet->model().statusIsError()) << view.status().toStdString();
}

// An edit tests with the stored password when none is typed; with none stored it says so at once,
// without ever being busy.
TEST_F(AddAccountSheetTest, AnEditTestsTheStoredPassword)
{
    {
        auto sheet = open(storedAccount());
        const SheetView view { *sheet };
        QSignalSpy ended(&sheet->model(), &AccountSheetModel::actionEnded);
        QTest::mouseClick(&view.button("Test Connection"), Qt::LeftButton);
        ASSERT_TRUE(waitForActionEnd(ended));
        EXPECT_TRUE(view.status().endsWith(QStringLiteral(" folders) and SMTP both verified.")))
            << view.status().toStdString();
    }
    auto sheet = open(storedAccount(MailAuthMethod::password, false));
    const SheetView view { *sheet };
    QSignalSpy ended(&sheet->model(), &AccountSheetModel::actionEnded);
    bool wasBusy = false;
    QObject::connect(&sheet->model(), &AccountSheetModel::changed,
        [&] { wasBusy = wasBusy || sheet->model().isTesting(); });
    QTest::mouseClick(&view.button("Test Connection"), Qt::LeftButton);
    ASSERT_TRUE(waitForActionEnd(ended));
    EXPECT_EQ(view.status(), QStringLiteral("Enter your password to test the connection."));
    EXPECT_TRUE(sheet->model().statusIsError());
    EXPECT_FALSE(wasBusy);
}

// Return connects the account: stored with its password, on the chosen desk, Reception shown, its
// mail synced, watched, the sheet closed. An administrator's shared account reaches the team stub
// with its password as the secret.
TEST_F(AddAccountSheetTest, ConnectAccountEndsStoredOnItsDeskInReceptionAndClosed)
{
    addSecondDesk();
    // A mailbox goes to the team when the desk it is shared on is the team's.
    harness->database().saveDesk(Desk { otherDesk, "Projects", "", "", true, 1 }, false);
    store().setDesks(harness->database().loadDesks());
    test::LocalHttpServer team;
    team.setDefaultResponse(test::ScriptedHttpResponse::json(200, R"({"ok":true})"));
    store().setTeamSession(TeamSession { team.url(), QStringLiteral("team-token"),
        TeamUser { "u1", "org1", "Ann", "ann@example.com", TeamRole::admin }, TeamOrg { "org1", "Acme" } });

    auto sheet = open();
    const SheetView view { *sheet };
    QSignalSpy finished(sheet.get(), &QDialog::finished);
    fillOtherAccount(view, user.password);
    view.choose("Deliver to Desk", "Projects");
    view.choose("Incoming Privacy", "Shared on Desk");
    view.field("Display Name (Optional)").setFocus();
    QTest::keyClick(&view.field("Display Name (Optional)"), Qt::Key_Return);
    EXPECT_TRUE(sheet->model().isSaving());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 60'000))
        << view.status().toStdString();
    EXPECT_EQ(sheet->result(), QDialog::Accepted);

    ASSERT_EQ(store().accounts().size(), 1);
    const IMAPAccount account = store().accounts().first();
    EXPECT_EQ(account.id, sheet->model().newAccountID());
    EXPECT_EQ(harness->secrets().loadPassword(account.id), user.password);
    EXPECT_EQ(std::tuple(account.deskID, account.defaultIncomingVisibility),
        std::tuple(otherDesk, CorrespondenceVisibility::sharedOnDesk));
    EXPECT_EQ(store().activeDeskID(), otherDesk);
    EXPECT_EQ(store().destination(), SidebarDestination::reception());
    EXPECT_EQ(store().syncStates().value(account.id).kind(), SyncState::Kind::listening);
    EXPECT_EQ(store().messages().size(), 1);
    ASSERT_TRUE(team.waitForRequests(1));
    const test::RecordedHttpRequest shared = team.lastRequest();
    EXPECT_EQ(shared.method, "PUT");
    EXPECT_EQ(shared.jsonObject().value("secret").toString(), user.password);
}

// A save that failed after the password was stored (the cache refuses the row), then a retry once the
// cache takes it again: one account, under the identifier the sheet made, and its password beside it.
TEST_F(AddAccountSheetTest, ARetryAfterAFailedSaveLeavesOneAccount)
{
    SqlProbe probe(harness->cachePath());
    probe.exec(
        "CREATE TRIGGER refuse_accounts BEFORE INSERT ON accounts BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END;");
    auto sheet = open();
    const SheetView view { *sheet };
    QSignalSpy ended(&sheet->model(), &AccountSheetModel::actionEnded);
    fillOtherAccount(view, user.password);
    QTest::mouseClick(&view.button("Connect Account"), Qt::LeftButton);
    ASSERT_TRUE(waitForActionEnd(ended));
    EXPECT_TRUE(sheet->model().statusIsError());
    EXPECT_TRUE(view.status().contains(QStringLiteral("refused"))) << view.status().toStdString();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(view.field("Hostname").text(), dovecot->host);
    screenshot(*sheet, QStringLiteral("account-sheet-save-failed"));

    probe.exec("DROP TRIGGER refuse_accounts;");
    QSignalSpy finished(sheet.get(), &QDialog::finished);
    QTest::mouseClick(&view.button("Connect Account"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 60'000))
        << view.status().toStdString();
    const QList<IMAPAccount> accounts = harness->database().loadAccounts();
    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(accounts.first().id, sheet->model().newAccountID());
    EXPECT_EQ(store().accounts(), accounts);
}

// Google: the client identifier typed in the sheet is kept at once (also when the sheet is then
// cancelled); "Sign in with Google…" runs the browser sign-in and connects the mailbox.
TEST_F(AddAccountSheetTest, GoogleSignsInThroughTheBrowser)
{
    tokenEndpoint.enqueue(test::ScriptedHttpResponse::json(200,
        R"({"access_token":")" + dovecot->token.toUtf8()
            + R"(","refresh_token":"1//refresh","expires_in":3599,"token_type":"Bearer"})"));
    {
        auto cancelled = open();
        const SheetView view { *cancelled };
        QTest::mouseClick(&view.tile(Mode::google), Qt::LeftButton);
        view.type("Google OAuth Client ID", "client.apps");
        QTest::keyClick(&view.field("Google OAuth Client ID"), Qt::Key_Escape);
        EXPECT_FALSE(cancelled->isVisible());
        EXPECT_EQ(cancelled->result(), QDialog::Rejected);
    }
    EXPECT_EQ(store().googleOAuthClientID(), QStringLiteral("client.apps"));
    EXPECT_EQ(
        harness->settings()->value("kaplo.oauth.googleClientID").toString(), QStringLiteral("client.apps"));

    auto sheet = open();
    const SheetView view { *sheet };
    QTest::mouseClick(&view.tile(Mode::google), Qt::LeftButton);
    EXPECT_EQ(view.field("Google OAuth Client ID").text(), QStringLiteral("client.apps"));
    // Dovecot's token names its user "alice".
    view.type("Email Address", dovecot->user);
    QSignalSpy finished(sheet.get(), &QDialog::finished);
    QTest::mouseClick(&view.button(QStringLiteral("Sign in with Google…")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 60'000))
        << view.status().toStdString();
    ASSERT_EQ(store().accounts().size(), 1);
    EXPECT_EQ(store().accounts().first().authMethod, MailAuthMethod::googleOAuth2);
    EXPECT_EQ(store().accounts().first().host, QStringLiteral("imap.gmail.com"));
}

// With no browser to open, the sheet says so at once and offers the address with Copy; Cancel Sign-In
// ends the wait as cancelled, and nothing is stored.
TEST_F(AddAccountSheetTest, WithoutABrowserTheSheetShowsTheAddressAndCancels)
{
    browserOpens = false;
    store().setGoogleOAuthClientID(QStringLiteral("client.apps"));
    auto sheet = open();
    const SheetView view { *sheet };
    QSignalSpy ended(&sheet->model(), &AccountSheetModel::actionEnded);
    QTest::mouseClick(&view.tile(Mode::google), Qt::LeftButton);
    view.type("Email Address", dovecot->user);
    QTest::mouseClick(&view.button(QStringLiteral("Sign in with Google…")), Qt::LeftButton);
    auto* wait = sheet->findChild<QWidget*>("signInWait");
    ASSERT_TRUE(QTest::qWaitFor([&] { return wait->isVisible(); }, 5000));
    EXPECT_EQ(sheet->findChild<QLabel*>("signInWaitText")->text(),
        QStringLiteral("No browser could be opened. Open this address in a browser to sign in:"));
    const QString address = view.field("signInAddress").text();
    EXPECT_TRUE(address.startsWith(QStringLiteral("https://accounts.google.com/"))) << address.toStdString();
    EXPECT_TRUE(address.contains(QStringLiteral("client_id=client.apps")));
    QTest::mouseClick(&view.button(QStringLiteral("Copy")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), address);
    screenshot(*sheet, QStringLiteral("account-sheet-no-browser"));

    QTest::mouseClick(&view.button(QStringLiteral("Cancel Sign-In")), Qt::LeftButton);
    ASSERT_TRUE(waitForActionEnd(ended));
    EXPECT_EQ(view.status(), QStringLiteral("Sign-in was cancelled."));
    EXPECT_FALSE(wait->isVisible());
    EXPECT_FALSE(store().oauthSignInWait());
    EXPECT_TRUE(store().accounts().isEmpty());
    EXPECT_TRUE(sheet->isVisible());
}

// A server pair that wants another user name for sending: the box reveals the SMTP user name, the
// connection test signs in to SMTP with it (a name the SMTP server does not know fails there after IMAP
// passed), and the account is stored with it.
TEST_F(AddAccountSheetTest, ASeparateSMTPUserNameIsTestedAndStored)
{
    const test::TestUser sender { QStringLiteral("send-") + user.name, user.password };
    test::addLogin(dovecot->configPath, dovecot->mailRoot, sender);
    auto sheet = open();
    const SheetView view { *sheet };
    fillOtherAccount(view, user.password);
    auto* separate = sheet->findChild<QCheckBox*>("separateSMTPUsername");
    ASSERT_NE(separate, nullptr);
    EXPECT_EQ(separate->text(), QStringLiteral("Use a different user name for sending"));
    EXPECT_FALSE(view.field("SMTP Username").isVisible());
    QTest::mouseClick(separate, Qt::LeftButton);
    ASSERT_TRUE(view.field("SMTP Username").isVisible());

    QSignalSpy ended(&sheet->model(), &AccountSheetModel::actionEnded);
    view.type("SMTP Username", QStringLiteral("nobody-") + user.name);
    QTest::mouseClick(&view.button("Test Connection"), Qt::LeftButton);
    ASSERT_TRUE(waitForActionEnd(ended));
    EXPECT_FALSE(view.status().contains(QStringLiteral("verified"))) << view.status().toStdString();

    view.type("SMTP Username", sender.name);
    QTest::mouseClick(&view.button("Test Connection"), Qt::LeftButton);
    ASSERT_TRUE(waitForActionEnd(ended, 2));
    EXPECT_TRUE(view.status().endsWith(QStringLiteral("and SMTP both verified.")))
        << view.status().toStdString();
    screenshot(*sheet, QStringLiteral("account-sheet-smtp-user-name"));

    QSignalSpy finished(sheet.get(), &QDialog::finished);
    QTest::mouseClick(&view.button("Connect Account"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 30'000))
        << view.status().toStdString();
    const QList<IMAPAccount> stored = harness->database().loadAccounts();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().username, user.name);
    EXPECT_EQ(stored.first().smtpUsername, sender.name);
}

// While the browser sign-in waits the keyboard is on Cancel Sign-In, and the provider tiles stay put:
// a Space or a click on one changes nothing. Space on Cancel Sign-In then ends the wait.
TEST_F(AddAccountSheetTest, WhileASignInWaitsTheKeyboardIsOnCancelSignInAndNoTileSwitches)
{
    browserOpens = false;
    store().setGoogleOAuthClientID(QStringLiteral("client.apps"));
    auto sheet = open();
    const SheetView view { *sheet };
    ASSERT_TRUE(test::activateWindow(*sheet));
    QSignalSpy ended(&sheet->model(), &AccountSheetModel::actionEnded);
    QTest::mouseClick(&view.tile(Mode::google), Qt::LeftButton);
    view.type("Email Address", dovecot->user);
    view.tile(Mode::google).setFocus();
    QTest::mouseClick(&view.button(QStringLiteral("Sign in with Google…")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->findChild<QWidget*>("signInWait")->isVisible(); }, 5000));
    QPushButton& cancel = view.button(QStringLiteral("Cancel Sign-In"));
    EXPECT_EQ(QApplication::focusWidget(), &cancel);

    for (const Mode other : { Mode::zoho, Mode::microsoft, Mode::other }) {
        QTest::keyClick(&view.tile(other), Qt::Key_Space);
        QTest::mouseClick(&view.tile(other), Qt::LeftButton);
    }
    EXPECT_EQ(sheet->model().mode(), Mode::google);
    EXPECT_TRUE(view.tile(Mode::google).isChecked());
    EXPECT_TRUE(view.field("Google OAuth Client ID").isVisible());
    screenshot(*sheet, QStringLiteral("account-sheet-sign-in-wait"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitForActionEnd(ended));
    EXPECT_EQ(view.status(), QStringLiteral("Sign-in was cancelled."));
    EXPECT_TRUE(view.tile(Mode::other).isEnabled());
}

// The providers are one choice of four, as a screen reader offers them: radio buttons, and its "toggle"
// action chooses a provider as a click does.
TEST_F(AddAccountSheetTest, AnAssistiveToggleChoosesTheProviderAsAClickDoes)
{
    auto sheet = open();
    const SheetView view { *sheet };
    for (const Mode mode : { Mode::google, Mode::zoho, Mode::other }) {
        SCOPED_TRACE(toString(mode).toStdString());
        QAccessibleInterface* tile = QAccessible::queryAccessibleInterface(&view.tile(mode));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->role(), QAccessible::RadioButton);
        ASSERT_NE(tile->actionInterface(), nullptr);
        tile->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(sheet->model().mode(), mode);
        for (const Mode other : allCases<Mode>())
            EXPECT_EQ(view.tile(other).isChecked(), other == mode) << toString(other).toStdString();
    }
}

// The port fields take digits only, a port from 1 to 65535; whatever else is typed is refused as it
// is typed.
TEST_F(AddAccountSheetTest, ThePortFieldsTakeDigitsOnly)
{
    auto sheet = open();
    const SheetView view { *sheet };
    QTest::mouseClick(&view.tile(Mode::other), Qt::LeftButton);
    struct Row {
        const char* name;
        QString typed;
        QString kept;
    };
    const Row rows[] = {
        { "letters among digits", "9a9 3x", "993" },
        { "a sign", "+587", "587" },
        { "a leading zero", "0465", "465" },
        { "the highest port", "65535", "65535" },
        { "above the highest port", "65536", "6553" },
        { "a sixth digit", "143143", "14314" },
    };
    for (const char* field : { "imapPort", "smtpPort" }) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(field) + ": " + row.name);
            view.type(field, row.typed);
            EXPECT_EQ(view.field(field).text(), row.kept);
        }
    }
    EXPECT_EQ(sheet->model().portText(), QStringLiteral("14314"));
    EXPECT_EQ(sheet->model().smtpPortText(), QStringLiteral("14314"));
}

// After a click on any tile, Tab walks the tiles and then to the first field, where typing lands: no
// stop in between that shows nothing and swallows a letter.
TEST_F(AddAccountSheetTest, TabFromAClickedTileReachesTheFirstFieldWithNothingLost)
{
    auto sheet = open();
    const SheetView view { *sheet };
    ASSERT_TRUE(test::activateWindow(*sheet));
    for (const Mode mode : allCases<Mode>()) {
        SCOPED_TRACE(toString(mode).toStdString());
        view.type("Email Address", "");
        QTest::mouseClick(&view.tile(mode), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), &view.tile(mode));
        for (int step = 0; step < 8 && qobject_cast<ProviderTile*>(QApplication::focusWidget()); ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), &view.field("Email Address"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("j"));
        EXPECT_EQ(view.field("Email Address").text(), QStringLiteral("j"));
    }
}

// What each mode shows, the sizes, the desk routing rows, the status colours; a screenshot of each.
TEST_F(AddAccountSheetTest, TheFormShowsWhatEachModeCallsFor)
{
    auto sheet = open();
    const SheetView view { *sheet };
    EXPECT_EQ(sheet->size(), QSize(540, 585));
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Add Mail Account"));
    QList<QString> tiles;
    for (const auto* tile : sheet->findChildren<ProviderTile*>())
        tiles.append(tile->text() + " / " + tile->subtitle());
    EXPECT_EQ(tiles,
        QList<QString>({ "Zoho Mail / imappro.zoho.eu", "Google / Gmail / OAuth2 Sign-In",
            "Microsoft 365 / OAuth2 Sign-In", "Other IMAP / Any IMAP4 server" }));
    EXPECT_TRUE(view.tile(Mode::zoho).isChecked());
    EXPECT_FALSE(view.section("Desk Routing").isVisible());
    EXPECT_TRUE(view.section("serverSummary").isVisible());
    EXPECT_FALSE(view.section("Incoming IMAP").isVisible());
    EXPECT_EQ(sheet->findChild<QLabel*>("serverSummaryText")->text(),
        QStringLiteral("IMAP: imappro.zoho.eu:993 · SMTP: smtppro.zoho.eu:465"));
    EXPECT_FALSE(view.button("Connect Account").isEnabled());
    screenshot(*sheet, QStringLiteral("account-sheet-zoho"));

    QTest::mouseClick(sheet->findChild<QPushButton*>("editServers"), Qt::LeftButton);
    EXPECT_TRUE(view.section("Incoming IMAP").isVisible() && view.section("Outgoing SMTP").isVisible());

    QTest::mouseClick(&view.tile(Mode::google), Qt::LeftButton);
    EXPECT_FALSE(view.section("Incoming IMAP").isVisible());
    EXPECT_TRUE(view.field("Google OAuth Client ID").isVisible());
    EXPECT_FALSE(view.field("Password").isVisible());
    EXPECT_FALSE(view.button("Test Connection").isVisible());
    EXPECT_TRUE(view.button(QStringLiteral("Sign in with Google…")).isVisible());
    screenshot(*sheet, QStringLiteral("account-sheet-google"));
    QTest::mouseClick(&view.tile(Mode::microsoft), Qt::LeftButton);
    EXPECT_TRUE(view.field("Microsoft 365 Client ID").isVisible());
    EXPECT_FALSE(view.field("Google OAuth Client ID").isVisible());
    screenshot(*sheet, QStringLiteral("account-sheet-microsoft"));
    QTest::mouseClick(&view.tile(Mode::other), Qt::LeftButton);
    EXPECT_TRUE(view.section("Incoming IMAP").isVisible());
    EXPECT_TRUE(view.field("Password").isVisible());
    EXPECT_TRUE(view.button("Test Connection").isVisible());
    screenshot(*sheet, QStringLiteral("account-sheet-other"));

    // The status line: an error in orange, a success in green.
    view.type("Email Address", "ann@example.com");
    view.type("Password", "x");
    view.type("Hostname", "127.0.0.1");
    view.type("imapPort", "1");
    QSignalSpy ended(&sheet->model(), &AccountSheetModel::actionEnded);
    QTest::mouseClick(&view.button("Test Connection"), Qt::LeftButton);
    ASSERT_TRUE(waitForActionEnd(ended));
    ASSERT_TRUE(view.statusShown());
    const QImage failed = sheet->findChild<QWidget*>("statusLine")->grab().toImage();
    const QColor failedGround = failed.pixelColor(4, failed.height() / 2);
    EXPECT_GT(failedGround.red(), failedGround.green());
    QTest::mouseClick(&view.tile(Mode::other), Qt::LeftButton);
    EXPECT_FALSE(view.statusShown());

    // Two desks: the routing section, without the move toggle while adding.
    addSecondDesk();
    EXPECT_TRUE(view.section("Desk Routing").isVisible());
    EXPECT_FALSE(sheet->findChild<QCheckBox*>("moveExistingMail")->isVisible());
    EXPECT_EQ(view.picker("Deliver to Desk").count(), 2);
}

TEST_F(AddAccountSheetTest, AnEditShowsItsAccountAndTheMoveToggle)
{
    addSecondDesk();
    auto sheet = open(storedAccount());
    const SheetView view { *sheet };
    EXPECT_EQ(sheet->size(), QSize(540, 590));
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Edit Mail Account"));
    EXPECT_TRUE(sheet->findChildren<ProviderTile*>().isEmpty());
    EXPECT_TRUE(view.section("Incoming IMAP").isVisible());
    EXPECT_TRUE(view.field("New Password (Optional)").isVisible());
    EXPECT_EQ(view.field("Hostname").text(), dovecot->host);
    EXPECT_TRUE(view.button("Save Changes").isEnabled());
    auto* move = sheet->findChild<QCheckBox*>("moveExistingMail");
    EXPECT_FALSE(move->isVisible());
    view.choose("Deliver to Desk", "Projects");
    EXPECT_TRUE(move->isVisible());
    EXPECT_TRUE(move->isChecked());
    screenshot(*sheet, QStringLiteral("account-sheet-edit"));

    // Saving moves the account to its new desk and closes the sheet.
    view.type("Display Name (Optional)", "Renamed");
    QSignalSpy finished(sheet.get(), &QDialog::finished);
    QTest::keyClick(&view.field("Display Name (Optional)"), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 30'000));
    EXPECT_EQ(store().accounts().first().displayName, QStringLiteral("Renamed"));
    EXPECT_EQ(store().accounts().first().deskID, otherDesk);

    IMAPAccount oauth = storedAccount(MailAuthMethod::googleOAuth2, false);
    auto oauthSheet = open(oauth);
    const SheetView oauthView { *oauthSheet };
    EXPECT_FALSE(oauthView.field("New Password (Optional)").isVisible());
    EXPECT_TRUE(oauthView.button("Test Connection").isVisible());
    screenshot(*oauthSheet, QStringLiteral("account-sheet-edit-oauth"));
}

}  // namespace
}  // namespace kaplo
