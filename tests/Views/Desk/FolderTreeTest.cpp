#include "Views/Desk/FolderTree.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

// Each folder under its real parent, as the servers list them.
TEST(FolderTreeTest, EachFolderStandsUnderItsRealParent)
{
    struct Row {
        const char* name;
        QString delimiter;
        // In the cache's order: by role, then by name.
        QList<std::pair<const char*, FolderRole>> folders;
        QStringList lines;  // title and depth
    };
    const Row rows[] = {
        { "dovecot: a special folder's child stands under it", QStringLiteral("/"),
            { { "INBOX", FolderRole::inbox }, { "Archive", FolderRole::archive },
                { "Trash", FolderRole::trash }, { "Archive/2025", FolderRole::custom },
                { "Receipts", FolderRole::custom } },
            { "Inbox 1", "Archive 1", "2025 2", "Trash 1", "Receipts 1" } },
        { "dovecot: a folder of the inbox stands under it", QStringLiteral("/"),
            { { "INBOX", FolderRole::inbox }, { "Sent", FolderRole::sent },
                { "INBOX/Sub", FolderRole::custom } },
            { "Inbox 1", "Sub 2", "Sent 1" } },
        { "cyrus: the personal namespace's INBOX. is no level", QStringLiteral("."),
            { { "INBOX", FolderRole::inbox }, { "INBOX.Sent", FolderRole::sent },
                { "INBOX.Trash", FolderRole::trash }, { "INBOX.Zulieferer", FolderRole::custom },
                { "INBOX.Projekte.Alpha", FolderRole::custom }, { "INBOX.Projekte", FolderRole::custom } },
            { "Inbox 1", "Sent 1", "Trash 1", "Projekte 1", "Alpha 2", "Zulieferer 1" } },
        { "a parent the server does not list: under the nearest listed one, named by the rest",
            QStringLiteral("/"), { { "A", FolderRole::custom }, { "A/B/C", FolderRole::custom } },
            { "A 1", "B/C 2" } },
        { "sorted level by level, ignoring letter case", QStringLiteral("/"),
            { { "projects archive", FolderRole::custom }, { "Projects/Apollo", FolderRole::custom },
                { "Projects", FolderRole::custom }, { "Entw&APw-rfe", FolderRole::custom } },
            { "Entwürfe 1", "Projects 1", "Apollo 2", "projects archive 1" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QList<MailboxFolder> folders;
        for (const auto& [name, role] : row.folders) {
            const QString imapName = QString::fromUtf8(name);
            folders.append({ QUuid(), imapName,
                role == FolderRole::inbox ? QStringLiteral("Inbox") : imapName.section(row.delimiter, -1),
                row.delimiter, role, {}, 1, 1, 0, 0, true });
        }
        QStringList lines;
        for (const FolderTreeLine& line : folderTree(folders))
            lines.append(line.title + u' ' + QString::number(line.depth));
        EXPECT_EQ(lines, row.lines);
    }
}

}  // namespace
}  // namespace kaplo
