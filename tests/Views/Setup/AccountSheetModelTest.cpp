// The account sheet's state without its widgets: how it starts, the provider presets, the port fields,
// validity and titles, and the reactions by which one field fills another.

#include "Views/Setup/AccountSheetModel.h"

#include "support/MailStoreHarness.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using Mode = AccountSetupMode;
using Security = IMAPSecurityMode;

IMAPAccount storedAccount(const QString& host, MailAuthMethod method = MailAuthMethod::password)
{
    return IMAPAccount::make(QUuid::createUuid(), "Work", "ann@example.com", host, 2993, Security::starttls,
        "ann", QStringLiteral("out.example.com"), 2525, Security::plaintext, method, QStringLiteral("desk_b"),
        CorrespondenceVisibility::sharedOnDesk, QDateTime::currentDateTimeUtc());
}

class AccountSheetModelTest : public ::testing::Test {
protected:
    test::MailStoreHarness harness;
    MailStore& store = harness.store();
};

TEST_F(AccountSheetModelTest, ANewSheetOpensOnTheZohoPresetAndAnEditOnTheAccount)
{
    store.setActiveDeskID(QStringLiteral("default"));
    const AccountSheetModel adding(store, std::nullopt);
    EXPECT_EQ(adding.mode(), Mode::zoho);
    EXPECT_EQ(std::tuple(adding.host(), adding.portText(), adding.security()),
        std::tuple(QStringLiteral("imappro.zoho.eu"), QStringLiteral("993"), Security::tls));
    EXPECT_EQ(std::tuple(adding.smtpHost(), adding.smtpPortText(), adding.smtpSecurity()),
        std::tuple(QStringLiteral("smtppro.zoho.eu"), QStringLiteral("465"), Security::tls));
    EXPECT_EQ(adding.selectedDeskID(), QStringLiteral("default"));
    EXPECT_EQ(adding.defaultVisibility(), CorrespondenceVisibility::privateOnly);
    EXPECT_TRUE(adding.migrateExistingMail());
    EXPECT_FALSE(
        adding.usernameEditedManually() || adding.smtpEditedManually() || adding.showServerDetails());
    EXPECT_EQ(
        adding.serverSummary(), QStringLiteral("IMAP: imappro.zoho.eu:993 · SMTP: smtppro.zoho.eu:465"));

    const struct {
        const char* name;
        QString host;
        Mode mode;
    } rows[] = {
        { "Zoho in capitals", QStringLiteral("IMAP.ZOHO.COM"), Mode::zoho },
        { "another host", QStringLiteral("mail.example.com"), Mode::other },
        { "a Google account", QStringLiteral("imap.gmail.com"), Mode::other },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const IMAPAccount account = storedAccount(row.host);
        const AccountSheetModel editing(store, account);
        EXPECT_EQ(editing.mode(), row.mode);
        EXPECT_EQ(std::tuple(editing.portText(), editing.smtpPortText(), editing.smtpHost()),
            std::tuple(QStringLiteral("2993"), QStringLiteral("2525"), QStringLiteral("out.example.com")));
        EXPECT_EQ(editing.selectedDeskID(), QStringLiteral("desk_b"));
        EXPECT_TRUE(editing.usernameEditedManually() && editing.smtpEditedManually());
        EXPECT_TRUE(editing.showsServerSections());
        EXPECT_EQ(editing.password(), QString());
    }
}

TEST_F(AccountSheetModelTest, PresetsWriteTheirServersAndOtherClearsOnlyAPresetHost)
{
    AccountSheetModel model(store, std::nullopt);
    model.setSmtpHost(QStringLiteral("typed.example.com"));
    model.selectMode(Mode::google);
    EXPECT_EQ(std::tuple(model.host(), model.smtpHost(), model.smtpPortText()),
        std::tuple(
            QStringLiteral("imap.gmail.com"), QStringLiteral("smtp.gmail.com"), QStringLiteral("465")));
    EXPECT_TRUE(model.smtpEditedManually());

    model.selectMode(Mode::microsoft);
    EXPECT_EQ(std::tuple(model.host(), model.smtpHost(), model.smtpPortText(), model.smtpSecurity()),
        std::tuple(QStringLiteral("outlook.office365.com"), QStringLiteral("smtp.office365.com"),
            QStringLiteral("587"), Security::starttls));
    model.openServerDetails();
    EXPECT_TRUE(model.showServerDetails());
    model.selectMode(Mode::microsoft);
    EXPECT_FALSE(model.showServerDetails());

    // Other after a preset: both hosts cleared, ports back to the securities' defaults, sections open.
    model.setPortText(QStringLiteral("1234"));
    model.selectMode(Mode::other);
    EXPECT_EQ(std::tuple(model.host(), model.smtpHost()), std::tuple(QString(), QString()));
    EXPECT_EQ(
        std::tuple(model.security(), model.smtpSecurity()), std::tuple(Security::tls, Security::starttls));
    EXPECT_EQ(std::tuple(model.portText(), model.smtpPortText()),
        std::tuple(QStringLiteral("993"), QStringLiteral("587")));
    EXPECT_TRUE(model.showsServerSections());

    // A typed host stays, with its SMTP host, through Other again.
    model.setHost(QStringLiteral("mail.example.org"));
    model.setSmtpHost(QStringLiteral("out.example.org"));
    model.setSmtpPortText(QStringLiteral("2525"));
    model.selectMode(Mode::other);
    EXPECT_EQ(std::tuple(model.host(), model.smtpHost(), model.smtpPortText()),
        std::tuple(
            QStringLiteral("mail.example.org"), QStringLiteral("out.example.org"), QStringLiteral("587")));
}

TEST_F(AccountSheetModelTest, PortTextsParseOrFallBackToTheSecurityDefault)
{
    const struct {
        const char* name;
        QString text;
        std::optional<quint16> port;
    } rows[] = {
        { "blanks around", QStringLiteral(" \t993 "), 993 },
        { "a plus sign", QStringLiteral("+25"), 25 },
        { "zero", QStringLiteral("0"), 0 },
        { "the largest", QStringLiteral("65535"), 65535 },
        { "too large", QStringLiteral("70000"), std::nullopt },
        { "not a number", QStringLiteral("abc"), std::nullopt },
        { "empty", QString(), std::nullopt },
        { "a line break", QStringLiteral("993\n"), std::nullopt },
        { "a minus sign", QStringLiteral("-1"), std::nullopt },
        { "Arabic-Indic digits", QStringLiteral("٩٩٣"), std::nullopt },
    };
    AccountSheetModel model(store, std::nullopt);
    model.setEmailAddress(QStringLiteral("ann@example.com"));
    model.setPassword(QStringLiteral("secret"));
    model.setSecurity(Security::starttls);
    model.setSmtpSecurity(Security::plaintext);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(portFromText(row.text), row.port);
        model.setPortText(row.text);
        model.setSmtpPortText(row.text);
        EXPECT_EQ(model.parsedPort(), row.port.value_or(143));
        EXPECT_EQ(model.parsedSMTPPort(), row.port.value_or(25));
        EXPECT_EQ(model.isValidForm(), row.port.has_value());
    }
}

TEST_F(AccountSheetModelTest, ValidityAndTitlesFollowTheModeAndWhatIsTyped)
{
    const IMAPAccount account = storedAccount(QStringLiteral("mail.example.com"));
    const struct {
        const char* name;
        bool editing;
        Mode mode;
        QString email;
        QString password;
        QString host;
        QString googleClientID;
        bool valid;
        QString title;
    } rows[] = {
        { "a password account", false, Mode::zoho, "ann@example.com", "secret", "imap.example.com", "", true,
            "Connect Account" },
        { "a password of blanks", false, Mode::other, "ann@example.com", "  ", "imap.example.com", "", true,
            "Connect Account" },
        { "no password", false, Mode::other, "ann@example.com", "", "imap.example.com", "", false,
            "Connect Account" },
        { "an address of blanks", false, Mode::zoho, " \n", "secret", "imap.example.com", "", false,
            "Connect Account" },
        { "a blank host", false, Mode::other, "ann@example.com", "secret", "  ", "", false,
            "Connect Account" },
        { "Google without a client id", false, Mode::google, "ann@example.com", "", "", " ", false,
            "Sign in with Google…" },
        { "Google with a client id", false, Mode::google, "ann@example.com", "", "", "id.apps", true,
            "Sign in with Google…" },
        { "Microsoft without a client id", false, Mode::microsoft, "ann@example.com", "", "", "id.apps",
            false, "Sign in with Microsoft…" },
        { "an edit without a password", true, Mode::other, "ann@example.com", "", "mail.example.com", "",
            true, "Save Changes" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        store.setGoogleOAuthClientID(row.googleClientID);
        AccountSheetModel model(store, row.editing ? std::optional(account) : std::nullopt);
        if (!row.editing)
            model.selectMode(row.mode);
        model.setEmailAddress(row.email);
        model.setPassword(row.password);
        if (row.mode != Mode::google && row.mode != Mode::microsoft)
            model.setHost(row.host);
        EXPECT_EQ(model.isValidForm(), row.valid);
        EXPECT_EQ(model.primaryActionTitle(), row.title);
    }
}

TEST_F(AccountSheetModelTest, FieldsFillEachOtherUntilTheUserGaveThemAValue)
{
    AccountSheetModel model(store, std::nullopt);
    model.selectMode(Mode::other);

    // The address fills the user name; typing the address itself there does not stop that.
    model.setEmailAddress(QStringLiteral("a"));
    model.setEmailAddress(QStringLiteral("ann@example.com"));
    EXPECT_EQ(model.username(), QStringLiteral("ann@example.com"));
    model.setUsername(QStringLiteral("ann@example.com"));
    model.setEmailAddress(QStringLiteral("bob@example.com"));
    EXPECT_EQ(model.username(), QStringLiteral("bob@example.com"));
    model.setUsername(QStringLiteral("bob"));
    model.setEmailAddress(QStringLiteral("bob@example.com"));
    EXPECT_EQ(model.username(), QStringLiteral("bob"));
    EXPECT_EQ(model.effectiveUsername(), QStringLiteral("bob"));
    model.setUsername(QStringLiteral("  "));
    EXPECT_EQ(model.effectiveUsername(), QStringLiteral("bob@example.com"));

    // The IMAP host fills the SMTP host.
    const std::pair<QString, QString> hosts[] = {
        { QStringLiteral("imap.example.com"), QStringLiteral("smtp.example.com") },
        { QStringLiteral("imappro.zoho.com"), QStringLiteral("smtppro.zoho.com") },
        { QStringLiteral(" mail.example.com "), QStringLiteral("mail.example.com") },
    };
    for (const auto& [host, smtp] : hosts) {
        model.setHost(host);
        EXPECT_EQ(model.smtpHost(), smtp);
    }
    EXPECT_FALSE(model.smtpEditedManually());
    model.setSmtpHost(QStringLiteral("out.example.com"));
    model.setHost(QStringLiteral("imap.other.com"));
    EXPECT_EQ(model.smtpHost(), QStringLiteral("out.example.com"));

    // Ports follow the security only from a default text.
    model.setPortText(QStringLiteral("993"));
    const std::pair<Security, QString> imapSteps[]
        = { { Security::starttls, "143" }, { Security::plaintext, "143" }, { Security::tls, "993" } };
    for (const auto& [security, port] : imapSteps) {
        model.setSecurity(security);
        EXPECT_EQ(model.portText(), port);
    }
    const std::pair<Security, QString> smtpSteps[]
        = { { Security::starttls, "587" }, { Security::plaintext, "25" }, { Security::tls, "465" } };
    model.setSmtpPortText(QStringLiteral("465"));
    for (const auto& [security, port] : smtpSteps) {
        model.setSmtpSecurity(security);
        EXPECT_EQ(model.smtpPortText(), port);
    }
    for (const QString& own : { QStringLiteral("2993"), QString(), QStringLiteral(" 993") }) {
        model.setPortText(own);
        model.setSecurity(Security::starttls);
        EXPECT_EQ(model.portText(), own);
    }

    // An edit fills nothing.
    AccountSheetModel editing(store, storedAccount(QStringLiteral("mail.example.com")));
    editing.setEmailAddress(QStringLiteral("new@example.com"));
    editing.setHost(QStringLiteral("imap.new.com"));
    EXPECT_EQ(std::tuple(editing.username(), editing.smtpHost()),
        std::tuple(QStringLiteral("ann"), QStringLiteral("out.example.com")));
}

TEST_F(AccountSheetModelTest, TheFormShowsWhatTheModeAndTheDesksCallFor)
{
    store.setGoogleOAuthClientID(QString());
    AccountSheetModel adding(store, std::nullopt);
    using Row = AccountSheetModel::CredentialRow;
    EXPECT_EQ(adding.credentialRow(), Row::password);
    EXPECT_FALSE(adding.showsDeskRouting());
    adding.selectMode(Mode::google);
    EXPECT_EQ(adding.credentialRow(), Row::googleClientID);
    EXPECT_FALSE(adding.showsTestButton());
    adding.selectMode(Mode::microsoft);
    EXPECT_EQ(adding.credentialRow(), Row::microsoftClientID);

    store.setDesks({ Desk { QStringLiteral("default"), "Main Desk", "", "", false, 0 },
        Desk { QStringLiteral("desk_b"), "Team", "", "", false, 2 } });
    EXPECT_TRUE(adding.showsDeskRouting());
    EXPECT_FALSE(adding.showsMoveToggle());

    AccountSheetModel oauth(
        store, storedAccount(QStringLiteral("imap.gmail.com"), MailAuthMethod::googleOAuth2));
    EXPECT_EQ(oauth.credentialRow(), Row::none);
    EXPECT_TRUE(oauth.showsTestButton());
    EXPECT_FALSE(oauth.showsMoveToggle());
    oauth.setSelectedDeskID(QStringLiteral("default"));
    EXPECT_TRUE(oauth.showsMoveToggle());
    oauth.setSelectedDeskID(QStringLiteral("desk_b"));
    EXPECT_FALSE(oauth.showsMoveToggle());
}

// The SMTP sign-in gives the SMTP user name only while the user asked for one that differs; the
// account then stores it, else stores none. An edit opens with the stored one.
TEST_F(AccountSheetModelTest, TheSMTPUserNameCountsOnlyWhenAskedForAndDifferent)
{
    struct Row {
        const char* name;
        bool asked;
        QString typed;
        std::optional<QString> stored;
    };
    const Row rows[] = {
        { "not asked for", false, QStringLiteral("sender@hosted.example"), std::nullopt },
        { "asked for, blank", true, QStringLiteral("  "), std::nullopt },
        { "asked for, the IMAP name", true, QStringLiteral(" ann "), std::nullopt },
        { "asked for and different", true, QStringLiteral(" sender@hosted.example "),
            QStringLiteral("sender@hosted.example") },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AccountSheetModel model(store, std::nullopt);
        model.setEmailAddress(QStringLiteral("ann@example.com"));
        model.setUsername(QStringLiteral("ann"));
        model.setUsesSeparateSMTPUsername(row.asked);
        model.setSmtpUsername(row.typed);
        EXPECT_EQ(model.separateSMTPUsername(), row.stored);
        EXPECT_EQ(model.effectiveSMTPUsername(), row.stored.value_or(QStringLiteral("ann")));
    }

    IMAPAccount account = storedAccount(QStringLiteral("mail.example.com"));
    account.smtpUsername = QStringLiteral("sender@hosted.example");
    const AccountSheetModel editing(store, account);
    EXPECT_TRUE(editing.usesSeparateSMTPUsername());
    EXPECT_EQ(editing.smtpUsername(), QStringLiteral("sender@hosted.example"));
    EXPECT_FALSE(AccountSheetModel(store, storedAccount(QStringLiteral("mail.example.com")))
                     .usesSeparateSMTPUsername());
}

}  // namespace
}  // namespace kaplo
