#include "Models/FolderModels.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

const QUuid account = QUuid::fromString(QStringLiteral("{0F8FAD5B-D9CB-469F-A165-70867728950E}"));

MailboxFolder folder(const QString& imapName, const QString& displayName, FolderRole role)
{
    return MailboxFolder { account, imapName, displayName, QStringLiteral("/"), role, {}, 0, 0, 0, 0, true };
}

TEST(FolderModelsTest, FolderOrderIsRoleThenNameIgnoringCaseAndStable)
{
    QList<MailboxFolder> folders = {
        folder(QStringLiteral("b"), QStringLiteral("b"), FolderRole::custom),
        folder(QStringLiteral("Trash"), QStringLiteral("Trash"), FolderRole::trash),
        folder(QStringLiteral("A"), QStringLiteral("A"), FolderRole::custom),
        folder(QStringLiteral("B"), QStringLiteral("B"), FolderRole::custom),
        folder(QStringLiteral("INBOX"), QStringLiteral("Inbox"), FolderRole::inbox),
        folder(QStringLiteral("a"), QStringLiteral("a"), FolderRole::custom),
        folder(QStringLiteral("Sent"), QStringLiteral("Sent"), FolderRole::sent),
    };
    sortFolders(folders);
    QStringList order;
    for (const MailboxFolder& f : folders)
        order.append(f.imapName);
    // "A" and "a" compare equal, as do "b" and "B": each pair keeps its input order.
    EXPECT_EQ(order, (QStringList { "INBOX", "Sent", "Trash", "A", "a", "b", "B" }));
}

TEST(FolderModelsTest, IdentifierAndRoleTexts)
{
    EXPECT_EQ(folder(QStringLiteral("Work::2024"), QString(), FolderRole::custom).id(),
        QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E::Work::2024"));
    EXPECT_EQ(fromString<FolderRole>(QStringLiteral("junk")), std::nullopt);
    EXPECT_EQ(fromString<FolderRole>(QStringLiteral("spam")), FolderRole::spam);
    const QList<FolderRole> roles = allCases<FolderRole>();
    ASSERT_EQ(roles.size(), 8);
    for (qsizetype index = 0; index < roles.size(); ++index)
        EXPECT_EQ(sortPriority(roles.at(index)), index);
    EXPECT_EQ(roles.first(), FolderRole::inbox);
    EXPECT_EQ(systemImage(FolderRole::spam), QStringLiteral("exclamationmark.octagon"));
}

// A role stored before the server's delimiter was read says custom for Cyrus's INBOX.Trash: the trash
// is still found, since taking "no trash" for an answer deletes mail for good.
TEST(FolderModelsTest, TrashFolderByRoleElseByAnyReadingOfItsNameOrAttributes)
{
    const auto listed = [](const QString& name, std::optional<QString> delimiter, FolderRole role,
                            QList<QString> attributes = {}) {
        return MailboxFolder { account, name, name, std::move(delimiter), role, std::move(attributes), 0, 0,
            0, 0, true };
    };
    const struct {
        const char* name;
        QList<MailboxFolder> folders;
        std::optional<QString> trash;
    } rows[] = {
        { "the role wins over a name listed earlier",
            { listed("INBOX.Trash", ".", FolderRole::custom), listed("Bin", "/", FolderRole::trash) },
            "Bin" },
        { "cyrus name with a stale custom role",
            { listed("INBOX", ".", FolderRole::inbox),
                listed("INBOX.Deleted Items", ".", FolderRole::custom) },
            "INBOX.Deleted Items" },
        { "slash name on a dot server", { listed("Mail/Trash", ".", FolderRole::custom) }, "Mail/Trash" },
        { "trash attribute under another name",
            { listed("Papierkorb", "/", FolderRole::custom, { "\\TRASH" }) }, "Papierkorb" },
        { "no trash at all",
            { listed("INBOX", ".", FolderRole::inbox), listed("INBOX.Trashy", ".", FolderRole::custom),
                listed("Old Trash", "/", FolderRole::custom) },
            std::nullopt },
        { "no folders", {}, std::nullopt },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<MailboxFolder> found = trashFolder(row.folders);
        EXPECT_EQ(found ? std::optional<QString>(found->imapName) : std::nullopt, row.trash);
    }
    EXPECT_EQ(folderRoleFromName(QStringLiteral("INBOX.Sent"), QStringLiteral(".")), FolderRole::sent);
    EXPECT_EQ(folderRoleFromName(QStringLiteral("INBOX.Sent"), std::nullopt), FolderRole::custom);
}

// Only the inbox's mail waits in Reception; any other folder's stands with its folder, filed nowhere:
// only the user or a rule files mail.
TEST(FolderModelsTest, OnlyTheInboxsMailArrivesInReception)
{
    for (const FolderRole role : allCases<FolderRole>()) {
        SCOPED_TRACE(toString(role).toStdString());
        EXPECT_EQ(arrivalEnvironment(role),
            role == FolderRole::inbox ? CorrespondenceEnvironment::reception
                                      : CorrespondenceEnvironment::folder);
    }
}

}  // namespace
}  // namespace kaplo
