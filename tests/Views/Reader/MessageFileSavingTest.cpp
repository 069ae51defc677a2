// "Save As…" on a message writes the original text its server keeps, byte for byte, as an .eml file.

#include "Views/Reader/MessageFileSaving.h"

#include "IMAP/IMAPSyncService.h"
#include "Views/Reader/MailViewTestSupport.h"
#include "support/ForwardedMail.h"
#include "support/MailStoreHarness.h"
#include "support/Maildir.h"
#include "support/ServerAccounts.h"
#include "support/TestServers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

// A message with files and an HTML part: the cache keeps what was decoded out of it, so only the
// server's own bytes give it back unchanged.
TEST(MessageFileSavingTest, SaveAsWritesTheServersCopyByteForByte)
{
    KAPLO_REQUIRE_DOVECOT(dovecot);
    KAPLO_REQUIRE_SMTP(smtp);
    const test::TestUser user = test::addUser(dovecot.configPath, dovecot.mailRoot, dovecot.imapPort);
    const IMAPAccount account = test::serverAccount(dovecot, smtp, user);
    IMAPSyncService::Settings settings;
    settings.transportFactory = socketTransportFactory({ test::testCertificates().authority() });
    test::MailStoreHarness harness(MailStoreTimings {}, std::move(settings));
    harness.service().addOrUpdateAccount(account, user.password);
    harness.store().setAccounts({ account });
    const test::MailWithFiles mail;
    const QByteArray original = mail.raw();
    test::Maildir(dovecot.mailRoot, user.name).addSeen(original);
    (void)harness.service().syncFolder(account, QStringLiteral("INBOX"), 50);
    const QList<EmailMessage> listed
        = harness.database().loadMessages(account.id, QStringLiteral("INBOX"), MessageFilter::all, {}, 10);
    ASSERT_EQ(listed.size(), 1);

    QTemporaryDir folder;
    auto dialogs = std::make_shared<test::RecordingDialogs>();
    dialogs->saveTo = folder.filePath(QStringLiteral("Saved/message.eml"));
    auto saving = saveMessageAsFile(harness.store(), listed.first(), dialogs, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return saving.isReady(); }, 30'000));

    EXPECT_EQ(dialogs->offeredNames, QStringList { mail.subject + QStringLiteral(".eml") });
    EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join(u'\n').toStdString();
    QFile saved(*dialogs->saveTo);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), original);

    // The server no longer has it: the user is told, and nothing is written.
    const QString gone = folder.filePath(QStringLiteral("gone.eml"));
    dialogs->saveTo = gone;
    EmailMessage missing = listed.first();
    missing.uid += 1000;
    auto failing = saveMessageAsFile(harness.store(), missing, dialogs, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failing.isReady(); }, 30'000));
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages.first().startsWith(
        QStringLiteral("Message Not Saved: The message could not be fetched from its server: ")))
        << dialogs->messages.first().toStdString();
    EXPECT_FALSE(QFile::exists(gone));
}

}  // namespace
}  // namespace kaplo
