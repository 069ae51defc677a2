/*
 * Tests the people that MailDatabase offers for a typed text, and the order it offers them in. The
 * tests store mail through upsertMessages, by way of the fixture's received() and wrote(), and
 * compare what correspondents() returns with an expected list. No test writes to the index itself,
 * so every offer follows from the senders, recipients, dates and folders of stored messages. The
 * last test drops the index tables and reopens the cache, which has to fill them again from that
 * mail.
 */
#include "Storage/MailDatabase.h"
#include "support/CacheFixtures.h"
#include "support/QtPrinting.h"
#include "support/TemporaryCache.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using fixtures::at;

const QUuid account = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
const QString inbox = QStringLiteral("INBOX");
const QString sent = QStringLiteral("Sent");
// Dates are in seconds and counted back from this fixed moment, so the stored dates are the same
// on every run.
constexpr qint64 now = 1'800'000'000;
constexpr qint64 day = 86'400;

// An empty name becomes nullopt, so the address counts as having no name at all instead of an
// empty one.
EmailAddress person(const QString& name, const QString& address)
{
    return EmailAddress::make(name.isEmpty() ? std::nullopt : std::optional(name), address);
}

class CorrespondentsTest : public ::testing::Test {
protected:
    // Account, then folders, then the messages of the test: each names by id or folder name
    // something stored before it.
    void SetUp() override
    {
        db().saveAccount(fixtures::account(account));  // ann@example.com
        db().saveFolders({ folder(inbox, FolderRole::inbox), folder(sent, FolderRole::sent) }, account);
    }

    static MailboxFolder folder(const QString& name, FolderRole role)
    {
        // The values go in by position, with `name` given for both the second and the third, so a
        // change to the order of MailboxFolder's members has to be followed here.
        return MailboxFolder { account, name, name, QStringLiteral("/"), role, {}, 1, 2, 0, 0, true };
    }
    // Asks the cache on each call instead of keeping a reference, because the upgrade test closes
    // and reopens the cache between two uses.
    MailDatabase& db() { return cache_.database(); }

    // Mail the user received from `from`, with `others` beside the user among its recipients.
    void received(const EmailAddress& from, qint64 date, const QList<EmailAddress>& others = {})
    {
        EmailMessage message
            = fixtures::message(account, inbox, ++uid_, QStringLiteral("Hi"), from.address, date);
        // The fixture was given the bare address alone; this puts the name beside it, without
        // which no search by the sender's name could succeed.
        message.from = { from };
        message.cc = others;
        db().upsertMessages({ message }, CorrespondenceEnvironment::reception);
    }
    // Mail the user wrote to `to`, stored in the Sent folder (or, with `folderName`, elsewhere).
    void wrote(const QList<EmailAddress>& to, qint64 date, const QString& folderName = sent)
    {
        EmailMessage message = fixtures::message(
            account, folderName, ++uid_, QStringLiteral("Re: Hi"), QStringLiteral("ann@example.com"), date);
        message.from = { person(QStringLiteral("Ann"), QStringLiteral("Ann@Example.com")) };
        message.to = to;
        db().upsertMessages({ message }, CorrespondenceEnvironment::reception);
    }
    // Keeps the order in which the people are offered and drops their names, so that a comparison
    // checks the ranking as well as the matches.
    QStringList offers(const QString& typed, int limit = 8)
    {
        QStringList addresses;
        for (const EmailAddress& found : db().correspondents(typed, limit))
            addresses.append(found.address);
        return addresses;
    }
    // Mail of a small office: every offer below comes from the index this mail filled.
    void storeOfficeMail()
    {
        wrote({ person(QStringLiteral("Zoë Ångström"), QStringLiteral("zoe.angstrom@fjord.example")) },
            now - day);
        // Bob and Carla share one message and so one date. Rows that expect both list the sender
        // before the person copied.
        received(person(QStringLiteral("Bob O'Neil"), QStringLiteral("bob@supplier.example")), now - 2 * day,
            { person(QStringLiteral("Carla Díaz"), QStringLiteral("carla@supplier.example")) });
        received(person(QString(), QStringLiteral("billing@utility.example")), now - 3 * day);
        received(person(QStringLiteral("Anne-Marie Dupont"), QStringLiteral("am.dupont@paris.example")),
            now - 4 * day);
    }

    // GoogleTest builds a new fixture for each test, so neither mail nor uids carry over. The
    // counter is raised before use, which gives the first message uid 1, and both folders draw on
    // it, so no two calls store under the same uid.
    TemporaryCache cache_;
    quint32 uid_ = 0;
};

// A typed word matches the start of a word in the name or address, whatever its case or accents.
// Several words must all match one person: "anne dup" finds Anne-Marie Dupont, while "bob carla"
// finds nobody, although the two share a message.
TEST_F(CorrespondentsTest, TypedTextsFindPeopleByAnyWordOfTheirNameAndByTheirAddress)
{
    storeOfficeMail();
    const struct {
        const char* name;
        QString typed;
        QStringList expected;
    } rows[] = {
        { "first name", QStringLiteral("zo"), { QStringLiteral("zoe.angstrom@fjord.example") } },
        { "last name without its accent", QStringLiteral("angs"),
            { QStringLiteral("zoe.angstrom@fjord.example") } },
        { "accented and capitalised as typed", QStringLiteral("ÅNGSTRÖ"),
            { QStringLiteral("zoe.angstrom@fjord.example") } },
        { "name of a person only copied", QStringLiteral("diaz"),
            { QStringLiteral("carla@supplier.example") } },
        { "address typed out", QStringLiteral("bob@sup"), { QStringLiteral("bob@supplier.example") } },
        { "domain typed out", QStringLiteral("supplier.ex"),
            { QStringLiteral("bob@supplier.example"), QStringLiteral("carla@supplier.example") } },
        { "domain part", QStringLiteral("supplier"),
            { QStringLiteral("bob@supplier.example"), QStringLiteral("carla@supplier.example") } },
        { "address without a name", QStringLiteral("bill"), { QStringLiteral("billing@utility.example") } },
        { "part of a hyphenated name", QStringLiteral("marie"),
            { QStringLiteral("am.dupont@paris.example") } },
        { "name with its punctuation", QStringLiteral("o'ne"), { QStringLiteral("bob@supplier.example") } },
        { "two words narrow", QStringLiteral("anne dup"), { QStringLiteral("am.dupont@paris.example") } },
        { "two words of different people", QStringLiteral("bob carla"), {} },
        { "the user's own address is never offered", QStringLiteral("ann@"), {} },
        { "no word starts so", QStringLiteral("xyz"), {} },
        { "white space only", QStringLiteral("  "), {} },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(offers(row.typed), row.expected);
    }
    const QList<EmailAddress> zoe = db().correspondents(QStringLiteral("zoe"), 8);
    // Stops the test here if nobody was found, since first() on an empty list is not allowed.
    ASSERT_EQ(zoe.size(), 1);
    // Found by the plain "zoe", yet the name comes back with its accents as it was stored.
    EXPECT_EQ(zoe.first().name, QStringLiteral("Zoë Ångström"));
}

TEST_F(CorrespondentsTest, PeopleTheUserWroteToComeFirstAndRecentBeforeOld)
{
    // Same day: the person written to before the one who wrote.
    received(person(QStringLiteral("Sam Reader"), QStringLiteral("sam.reader@example.org")), now - day);
    wrote({ person(QStringLiteral("Sam Writer"), QStringLiteral("sam.writer@example.org")) }, now - day);
    // Mail outside the Sent folder from the user's own address counts as written too.
    wrote({ person(QStringLiteral("Sam Archived"), QStringLiteral("sam.archived@example.org")) },
        now - 2 * day, inbox);
    // Sam Archived's mail is a day older than Sam Reader's and still comes first: having been
    // written to outweighs that day.
    EXPECT_EQ(offers(QStringLiteral("sam")),
        (QStringList { QStringLiteral("sam.writer@example.org"), QStringLiteral("sam.archived@example.org"),
            QStringLiteral("sam.reader@example.org") }));

    // As often, but long ago: last.
    wrote({ person(QStringLiteral("Pat Old"), QStringLiteral("pat.old@example.org")) }, now - 700 * day);
    // Stored after Pat Old, so merely keeping the order of storing would give the reverse of the
    // expected list.
    wrote({ person(QStringLiteral("Pat New"), QStringLiteral("pat.new@example.org")) }, now - 3 * day);
    EXPECT_EQ(offers(QStringLiteral("pat")),
        (QStringList { QStringLiteral("pat.new@example.org"), QStringLiteral("pat.old@example.org") }));

    // Often outweighs once, a few days apart.
    for (int count = 0; count < 3; ++count)
        wrote(
            { person(QStringLiteral("Pat Often"), QStringLiteral("pat.often@example.org")) }, now - 5 * day);
    // Three messages five days ago beat one message three days ago. The limit of 1 returns the top
    // person alone, so the order of the others is not checked here.
    EXPECT_EQ(offers(QStringLiteral("pat"), 1), QStringList { QStringLiteral("pat.often@example.org") });

    // A word that over a thousand people share ranks them the same way.
    QList<EmailAddress> crowd;
    // With the sender and Carol, 1102 people come to share the word "crowd", all of them through
    // their domain.
    for (int index = 0; index < 1100; ++index)
        crowd.append(person(QString(), QStringLiteral("member%1@crowd.example").arg(index)));
    received(
        person(QStringLiteral("Crowd List"), QStringLiteral("list@crowd.example")), now - 9 * day, crowd);
    // Stored last and 21 days older than the list's mail, but Carol is the only one of the crowd
    // the user wrote to, so she must lead.
    wrote({ person(QStringLiteral("Carol Crowd"), QStringLiteral("carol@crowd.example")) }, now - 30 * day);
    EXPECT_EQ(offers(QStringLiteral("crowd"), 3),
        (QStringList { QStringLiteral("carol@crowd.example"), QStringLiteral("list@crowd.example"),
            QStringLiteral("member0@crowd.example") }));
    // The second word must still pick out one person when the first matches all 1102.
    EXPECT_EQ(offers(QStringLiteral("crowd carol")), QStringList { QStringLiteral("carol@crowd.example") });
}

TEST_F(CorrespondentsTest, AMessageStoredAgainCountsOnceAndANewerNameReplacesTheOld)
{
    // The first message of this test, so it lies in the inbox under uid 1. The copy made below
    // repeats account, folder and uid, which makes it the same mail.
    received(person(QStringLiteral("Lee Early"), QStringLiteral("lee@example.org")), now - 10 * day);
    wrote({ person(QStringLiteral("Kim"), QStringLiteral("kim@example.org")) }, now - 10 * day);
    // A sync that brings the first message again (say, its flags) counts nothing more.
    EmailMessage again = fixtures::message(
        account, inbox, 1, QStringLiteral("Hi"), QStringLiteral("lee@example.org"), now - 10 * day);
    again.from = { person(QStringLiteral("Lee Early"), QStringLiteral("lee@example.org")) };
    for (int count = 0; count < 5; ++count)
        db().upsertMessages({ again }, CorrespondenceEnvironment::reception);
    // The address differs from the earlier one in case alone and must join that entry; a second
    // entry would make the size below 2.
    received(person(QStringLiteral("Lee Later"), QStringLiteral("LEE@example.org")), now - day);

    const QList<EmailAddress> found = db().correspondents(QStringLiteral("l"), 8);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().name, QStringLiteral("Lee Later"));
    // The words of the replaced name leave the index with it, so the old name no longer finds Lee.
    EXPECT_TRUE(offers(QStringLiteral("early")).isEmpty());
    // Kim, written to once, still outranks Lee's two (not seven) messages of the same age.
    EXPECT_EQ(offers(QStringLiteral("example.org")),
        (QStringList { QStringLiteral("kim@example.org"), QStringLiteral("lee@example.org") }));
}

// A cache of the version before the index finds its people from the mail it already holds.
TEST_F(CorrespondentsTest, TheUpgradeFillsTheIndexFromStoredMail)
{
    storeOfficeMail();
    cache_.close();
    // Without its two tables and with user_version set back to 7, the cache looks as it did before
    // the index existed, and open() has to carry out the upgrade.
    cache_.sql().exec(QStringLiteral(
        "DROP TABLE correspondent_words; DROP TABLE correspondents; PRAGMA user_version = 7;"));
    cache_.open();
    // No mail was stored after the reopening, so these offers can come only from messages the
    // cache already held.
    EXPECT_EQ(offers(QStringLiteral("supplier")),
        (QStringList { QStringLiteral("bob@supplier.example"), QStringLiteral("carla@supplier.example") }));
    EXPECT_EQ(offers(QStringLiteral("zo")), QStringList { QStringLiteral("zoe.angstrom@fjord.example") });
}

}  // namespace
}  // namespace kaplo
