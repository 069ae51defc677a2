#include "Models/MessageModels.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(MessageModelsTest, AddressInitializerTrimsButKeepsAnEmptyName)
{
    const EmailAddress address = EmailAddress::make(QStringLiteral("  \n"), QStringLiteral(" a@x.org\r\n"));
    EXPECT_EQ(address.name, QString());
    EXPECT_EQ(address.address, QStringLiteral("a@x.org"));
    EXPECT_EQ(address.displayName(), QStringLiteral("a@x.org"));
    EXPECT_EQ(address.formatted(), QStringLiteral("a@x.org"));
    EXPECT_EQ(EmailAddress::make(std::nullopt, QStringLiteral("x")).name, std::nullopt);
}

TEST(MessageModelsTest, FormattedAndInitials)
{
    struct Row {
        const char* name;
        std::optional<QString> displayName;
        QString address;
        QString formatted;
        QString initials;
    };
    const Row rows[] = {
        { "two-words", QStringLiteral("ana maria lopez"), "ana@x.org", "ana maria lopez <ana@x.org>", "AM" },
        { "one-word", QStringLiteral("Ana"), "ana@x.org", "Ana <ana@x.org>", "AN" },
        { "one-letter-word", QStringLiteral("Q."), "q@x.org", "Q. <q@x.org>", "Q" },
        { "name-is-address-other-case", QStringLiteral("ANA@X.org"), "ana@x.org", "ana@x.org", "AX" },
        { "no-name-address-words", std::nullopt, "john.smith@x.org", "john.smith@x.org", "JS" },
        { "punctuation-name", QStringLiteral("--- !!"), "zed@x.org", "--- !! <zed@x.org>", "ZE" },
        { "punctuation-only-address", std::nullopt, "@.", "@.", "@." },
        { "nothing", std::nullopt, "", "", "" },
        { "sharp-s-upper-cases-to-two", QStringLiteral("ßtraße"), "s@x.org", "ßtraße <s@x.org>", "SST" },
        { "combining-mark-is-one-character", QStringLiteral("e\u0301mile zola"), "e@x.org",
            "e\u0301mile zola <e@x.org>", "E\u0301Z" },
        { "japanese-family-then-given-name", QStringLiteral("田中 由紀"), "t@x.jp", "田中 由紀 <t@x.jp>",
            "田中" },
        { "chinese-name-in-one-word", QStringLiteral("王小明"), "w@x.cn", "王小明 <w@x.cn>", "王小" },
        { "korean-family-then-given-name", QStringLiteral("김 민준"), "k@x.kr", "김 민준 <k@x.kr>", "김" },
        { "surrogate-pair-letter", QStringLiteral("\U0001D400\U0001D401"), "m@x.org",
            "\U0001D400\U0001D401 <m@x.org>", "\U0001D400\U0001D401" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const EmailAddress address { row.displayName, row.address };
        EXPECT_EQ(address.formatted(), row.formatted);
        EXPECT_EQ(address.initials(), row.initials);
    }
}

TEST(MessageModelsTest, KeyAndPrimarySender)
{
    EmailMessage message;
    message.accountID = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    message.folderName = QStringLiteral("INBOX");
    message.uid = 42;
    EXPECT_EQ(message.id(), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E::INBOX::42"));
    EXPECT_EQ(message.primarySender(), (EmailAddress { std::nullopt, QStringLiteral("Unknown Sender") }));

    message.from = { EmailAddress { QStringLiteral("A"), QStringLiteral("a@x") },
        EmailAddress { QStringLiteral("B"), QStringLiteral("b@x") } };
    EXPECT_EQ(message.primarySender().address, QStringLiteral("a@x"));

    EmailMessage flagged = message;
    flagged.flags = { QStringLiteral("\\Flagged") };
    flagged.workflow.status = WorkflowStatus::waitingOn;
    EXPECT_EQ(flagged.id(), message.id());
    EXPECT_NE(flagged, message);
}

TEST(MessageModelsTest, FilterTextsAndSyncStates)
{
    EXPECT_EQ(fromString<MessageFilter>(QStringLiteral("Starred")), MessageFilter::flagged);
    EXPECT_EQ(fromString<MessageFilter>(QStringLiteral("Flagged")), std::nullopt);

    EXPECT_NE(SyncState::syncing(QStringLiteral("Inbox")), SyncState::syncing(QStringLiteral("Sent")));
    EXPECT_EQ(SyncState::error(QStringLiteral("x")), SyncState::error(QStringLiteral("x")));
    EXPECT_NE(SyncState::idle(), SyncState::listening());
    EXPECT_EQ(SyncState(), SyncState::idle());
}

}  // namespace
}  // namespace kaplo
