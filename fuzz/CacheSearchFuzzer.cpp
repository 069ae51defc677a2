// Feeds arbitrary text to the cache's searches: the correspondence list and the folder list must
// treat any search as data, so they may find nothing but never fail or crash. The first byte picks
// the other filters so that every query shape meets the search.
#include "FuzzTarget.h"

#include "Storage/MailDatabase.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The seeding and the per-folder search share this account and folder, so loadMessages() asks
// about the folder that holds the seeded messages.
const QUuid account = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
const QString inbox = QStringLiteral("INBOX");

// Opens and fills the database on the first call and hands the same one to every later input, so
// only the first input pays for the setup. Statics are destroyed in reverse order, so the database
// goes before the temporary folder that holds its file; keep the two declarations in this order.
kaplo::MailDatabase& cache()
{
    static QTemporaryDir folder;
    static const std::unique_ptr<kaplo::MailDatabase> database = [] {
        auto opened
            = std::make_unique<kaplo::MailDatabase>(folder.filePath(QStringLiteral("fennowick.sqlite")));
        opened->saveAccount(kaplo::IMAPAccount::make(account, QStringLiteral("Work"),
            QStringLiteral("ann@example.com"), QStringLiteral("imap.example.com"), 993,
            kaplo::IMAPSecurityMode::tls, QStringLiteral("ann"), std::nullopt, std::nullopt, std::nullopt,
            kaplo::MailAuthMethod::password, QStringLiteral("default"),
            kaplo::CorrespondenceVisibility::privateOnly, QDateTime::fromSecsSinceEpoch(1, Qt::UTC)));
        // The subjects hold words and signs that SQLite's full-text query syntax reserves, such as
        // AND, NEAR, NOT, quotes, parentheses and the asterisk, along with accented and Japanese
        // text.
        const QStringList subjects
            = { QStringLiteral("Invoice AND order \"42\""), QStringLiteral("Réunion NEAR Zürich"),
                  QStringLiteral("NOT a (ticket)*"), QStringLiteral("日本語のメール") };
        QList<kaplo::EmailMessage> batch;
        for (int index = 0; index < subjects.size(); ++index) {
            kaplo::EmailMessage message;
            message.accountID = account;
            message.folderName = inbox;
            // UIDs count from 1, because IMAP does not allow a UID of 0.
            message.uid = static_cast<quint32>(index + 1);
            message.subject = subjects.at(index);
            message.from = { kaplo::EmailAddress::make(std::nullopt, QStringLiteral("bob@example.com")) };
            message.date = QDateTime::fromSecsSinceEpoch(1000 + index, Qt::UTC);
            message.snippet = subjects.at(index);
            message.workflow = kaplo::CorrespondenceWorkflow::makeDefault(message.date);
            batch.append(message);
        }
        // This is the same environment that the query below can filter by.
        opened->upsertMessages(batch, kaplo::CorrespondenceEnvironment::reception);
        return opened;
    }();
    return *database;
}

}  // namespace

KAPLO_FUZZ_TARGET(CacheSearchFuzzer)
{
    if (size == 0)
        return 0;
    // Bits 0 to 2 switch the desk, environment and tray filters on, and the higher bits give the
    // limit and the message filter. For example, 0x2B sets desk and environment but no tray, a
    // limit of 1 + 2 = 3, and message filter 5 % 3 = 2.
    const std::uint8_t shape = data[0];
    // An input of one byte gives an empty search, so the filters are also run without any text.
    const QString search
        = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    try {
        kaplo::CorrespondenceQuery query;
        query.searchQuery = search;
        if (shape & 1)
            query.deskID = QStringLiteral("default");
        if (shape & 2)
            query.environment = kaplo::CorrespondenceEnvironment::reception;
        if (shape & 4)
            query.trayID = QStringLiteral("in_tray");
        // The top four bits give a limit from 1 to 16, never 0.
        query.limit = 1 + (shape >> 4);
        (void)cache().loadCorrespondence(query);
        // The remainder keeps the cast value at 0, 1 or 2; the bits overlap those of the limit, so
        // the two do not vary independently.
        const auto filter = static_cast<kaplo::MessageFilter>((shape >> 3) % 3);
        (void)cache().loadMessages(account, inbox, filter, search, query.limit);
    } catch (const kaplo::MailError& error) {
        // The error text is printed here because fail() aborts without printing anything in a
        // libFuzzer build.
        std::fprintf(stderr, "search failed: %s\n", error.what());
        kaplo::fuzz::fail("the search failed");
    }
    return 0;
}
