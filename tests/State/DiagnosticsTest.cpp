// The support report, byte for byte, on a fixed clock.

#include "State/MailStore.h"

#include "Models/Logging.h"
#include "support/CacheFixtures.h"
#include "support/MailStoreHarness.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::MailStoreHarness;

// 2024-02-29 07:05:09 UTC; the report shows it in UTC whatever zone the clock's value is in.
const QDateTime generatedAt = QDateTime::fromSecsSinceEpoch(1'709'190'309, Qt::OffsetFromUTC, 3600);

class DiagnosticsTest : public ::testing::Test {
protected:
    DiagnosticsTest()
    {
        harness_.restartWith(
            [](MailStoreEnvironment& environment) { environment.now = [] { return generatedAt; }; });
    }
    ~DiagnosticsTest() override { QCoreApplication::setApplicationVersion(QString()); }

    MailStore& store() { return harness_.store(); }

private:
    MailStoreHarness harness_;
};

IMAPAccount accountOf(const char* uuid, const char* address, MailAuthMethod method)
{
    IMAPAccount account = fixtures::account(QUuid::fromString(QString::fromLatin1(uuid)));
    account.emailAddress = QString::fromLatin1(address);
    account.authMethod = method;
    return account;
}

TEST_F(DiagnosticsTest, ALocalStoreWithoutAccountsEndsWithTheAccountsHeading)
{
    EXPECT_EQ(store().exportDiagnosticsReport(),
        "Fennowick Diagnostics Report\n"
        "Generated: 2024-02-29 07:05:09 +0000\n"
        "App Version: 0.1.0\n"
        "Online: true\n"
        "Team Session: Local Only\n"
        "Desks: 0, Active Desk: Main Desk (shared=false)\n"
        "Signatures: 0, Rules: 0, Drafts: 0, Outbox Queued: 0\n"
        "\n"
        "Accounts (0):");
}

TEST_F(DiagnosticsTest, ATeamSessionAndAccountsInEveryStateAreListedInAccountOrder)
{
    QCoreApplication::setApplicationVersion(QStringLiteral("1.4.2"));
    MailStore& store = this->store();
    store.setIsOnline(false);
    TeamSession session;
    session.serverURL = QStringLiteral("https://team.example.com");
    session.token = QStringLiteral("secret-token");
    session.user.email = QStringLiteral("lea@example.com");
    session.user.role = TeamRole::admin;
    store.setTeamSession(session);
    Desk shared;
    shared.id = QStringLiteral("desk_sales");
    shared.name = QStringLiteral("Sales");
    shared.isShared = true;
    store.setDesks({ Desk::defaultDesk(), shared });
    store.setActiveDeskID(shared.id);
    RoutingRule onDefault;
    onDefault.deskID = QStringLiteral("default");
    RoutingRule onSales;
    onSales.deskID = shared.id;
    store.setRoutingRules({ onDefault, onSales, onSales });
    store.setSignatures({ EmailSignature {} });
    store.setComposeDrafts({ ComposeDraft {}, ComposeDraft {} });
    store.setOutboxItems({ OutboxItem {}, OutboxItem {}, OutboxItem {}, OutboxItem {} });

    const IMAPAccount never
        = accountOf("{10000000-0000-4000-8000-000000000001}", "never@example.com", MailAuthMethod::password);
    const IMAPAccount listening
        = accountOf("{20000000-0000-4000-8000-000000000002}", "live@gmail.com", MailAuthMethod::googleOAuth2);
    IMAPAccount failing = accountOf(
        "{30000000-0000-4000-8000-000000000003}", "broken@outlook.com", MailAuthMethod::microsoftOAuth2);
    failing.host = QStringLiteral("outlook.office365.com");
    failing.smtpHost = QStringLiteral("smtp.office365.com");
    failing.smtpPort = 587;
    const IMAPAccount syncing
        = accountOf("{40000000-0000-4000-8000-000000000004}", "busy@example.com", MailAuthMethod::password);
    const IMAPAccount idle
        = accountOf("{50000000-0000-4000-8000-000000000005}", "idle@example.com", MailAuthMethod::password);
    store.setAccounts({ never, listening, failing, syncing, idle });
    store.setSyncStates({
        { listening.id, SyncState::listening() },
        { failing.id,
            SyncState::error(
                QStringLiteral("Server said \"NO\" to broken@outlook.com at C:\\inbox\nthen\tclosed")) },
        { syncing.id, SyncState::syncing(QStringLiteral("Checking mail\u2026")) },
        { idle.id, SyncState::idle() },
    });

    EXPECT_EQ(store.exportDiagnosticsReport(),
        QStringLiteral("Fennowick Diagnostics Report\n"
                       "Generated: 2024-02-29 07:05:09 +0000\n"
                       "App Version: 1.4.2\n"
                       "Online: false\n"
                       "Team Session: admin @ https://team.example.com\n"
                       "Desks: 2, Active Desk: Sales (shared=true)\n"
                       "Signatures: 1, Rules: 3, Drafts: 2, Outbox Queued: 4\n"
                       "\n"
                       "Accounts (5):\n"
                       "- Account 1 [password] IMAP=imap.example.com:993 SMTP=smtp.example.com:465 "
                       "state=not synced yet\n"
                       "- Account 2 [google_oauth2] IMAP=imap.example.com:993 SMTP=smtp.example.com:465 "
                       "state=listening\n"
                       "- Account 3 [microsoft_oauth2] IMAP=outlook.office365.com:993 "
                       "SMTP=smtp.office365.com:587 state=error \"Server said \\\"NO\\\" to (address) at "
                       "C:\\\\inbox\\nthen\\tclosed\"\n"
                       "- Account 4 [password] IMAP=imap.example.com:993 SMTP=smtp.example.com:465 "
                       "state=syncing \"Checking mail\u2026\"\n"
                       "- Account 5 [password] IMAP=imap.example.com:993 SMTP=smtp.example.com:465 "
                       "state=idle"));
    EXPECT_FALSE(store.exportDiagnosticsReport().contains(u'@' + QStringLiteral("example.com")));
}

// The warnings of the run follow the accounts, each on one line whatever it held; a quiet run's report
// has no such section (see above).
TEST_F(DiagnosticsTest, TheRecentWarningsFollowTheAccounts)
{
    RecentWarnings::install();
    RecentWarnings::clear();
    qCWarning(logSync) << "first";
    for (int index = 0; index < RecentWarnings::capacity; ++index)
        qCWarning(logIMAP).noquote() << "line" << index << "\nsecond line";
    qCInfo(logIMAP) << "not a warning";

    const QString report = store().exportDiagnosticsReport();
    RecentWarnings::clear();
    const qsizetype section = report.indexOf(QStringLiteral("\n\nRecent Warnings (50):\n"));
    ASSERT_GT(section, report.indexOf(QStringLiteral("Accounts (0):")));
    const QStringList lines = report.mid(section).trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 51);
    EXPECT_EQ(lines.at(1), QStringLiteral("- \"fennowick.imap: line 0 \\nsecond line\""));
    EXPECT_EQ(lines.last(), QStringLiteral("- \"fennowick.imap: line 49 \\nsecond line\""));
}

}  // namespace
}  // namespace kaplo
