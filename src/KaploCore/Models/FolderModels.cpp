#include "Models/FolderModels.h"

#include <QCollator>

#include <algorithm>

namespace kaplo {

QString toString(FolderRole role)
{
    switch (role) {
    case FolderRole::inbox:
        return QStringLiteral("inbox");
    case FolderRole::flagged:
        return QStringLiteral("flagged");
    case FolderRole::sent:
        return QStringLiteral("sent");
    case FolderRole::drafts:
        return QStringLiteral("drafts");
    case FolderRole::archive:
        return QStringLiteral("archive");
    case FolderRole::spam:
        return QStringLiteral("spam");
    case FolderRole::trash:
        return QStringLiteral("trash");
    case FolderRole::custom:
        return QStringLiteral("custom");
    }
    Q_UNREACHABLE();
}

template <> QList<FolderRole> allCases<FolderRole>()
{
    return { FolderRole::inbox, FolderRole::flagged, FolderRole::sent, FolderRole::drafts,
        FolderRole::archive, FolderRole::spam, FolderRole::trash, FolderRole::custom };
}

int sortPriority(FolderRole role)
{
    return static_cast<int>(allCases<FolderRole>().indexOf(role));
}

QString systemImage(FolderRole role)
{
    switch (role) {
    case FolderRole::inbox:
        return QStringLiteral("tray");
    case FolderRole::flagged:
        return QStringLiteral("star");
    case FolderRole::sent:
        return QStringLiteral("paperplane");
    case FolderRole::drafts:
        return QStringLiteral("doc.text");
    case FolderRole::archive:
        return QStringLiteral("archivebox");
    case FolderRole::spam:
        return QStringLiteral("exclamationmark.octagon");
    case FolderRole::trash:
        return QStringLiteral("trash");
    case FolderRole::custom:
        return QStringLiteral("folder");
    }
    Q_UNREACHABLE();
}

QString MailboxFolder::id() const
{
    return json::uuidText(accountID) + QStringLiteral("::") + imapName;
}

FolderRole folderRoleFromName(const QString& name, const std::optional<QString>& delimiter)
{
    const QString lowerName = name.toLower();
    const QStringList levels = delimiter && !delimiter->isEmpty()
        ? lowerName.split(*delimiter, Qt::SkipEmptyParts)
        : QStringList { lowerName };
    const QString leaf = levels.isEmpty() ? lowerName : levels.constLast();
    static const struct {
        FolderRole role;
        QList<QString> names;
    } namesByRole[] = {
        { FolderRole::inbox, { "inbox" } },
        { FolderRole::sent, { "sent", "sent items", "sent messages", "sent mail" } },
        { FolderRole::drafts, { "drafts", "draft" } },
        { FolderRole::trash, { "trash", "deleted", "deleted items", "deleted messages", "bin" } },
        { FolderRole::spam, { "junk", "spam", "junk e-mail", "bulk mail" } },
        { FolderRole::archive, { "archive", "all mail" } },
        { FolderRole::flagged, { "starred", "flagged" } },
    };
    for (const auto& entry : namesByRole) {
        if (entry.names.contains(leaf))
            return entry.role;
    }
    return FolderRole::custom;
}

CorrespondenceEnvironment arrivalEnvironment(FolderRole role)
{
    return role == FolderRole::inbox ? CorrespondenceEnvironment::reception
                                     : CorrespondenceEnvironment::folder;
}

std::optional<MailboxFolder> trashFolder(const QList<MailboxFolder>& folders)
{
    // Trash names are ASCII, and modified UTF-7 leaves ASCII letters, "." and "/" as they are: the
    // name as the server lists it reads the same as the decoded one here.
    const auto plainlyTrash = [](const MailboxFolder& folder) {
        return folder.attributes.contains(QStringLiteral("\\Trash"), Qt::CaseInsensitive)
            || folderRoleFromName(folder.imapName, folder.delimiter) == FolderRole::trash
            || folderRoleFromName(folder.imapName, QStringLiteral("/")) == FolderRole::trash;
    };
    const auto byRole = std::find_if(folders.cbegin(), folders.cend(),
        [](const MailboxFolder& folder) { return folder.role == FolderRole::trash; });
    if (byRole != folders.cend())
        return *byRole;
    const auto byName = std::find_if(folders.cbegin(), folders.cend(), plainlyTrash);
    return byName == folders.cend() ? std::nullopt : std::optional<MailboxFolder>(*byName);
}

void sortFolders(QList<MailboxFolder>& folders)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(
        folders.begin(), folders.end(), [&collator](const MailboxFolder& a, const MailboxFolder& b) {
            const int priorityA = sortPriority(a.role);
            const int priorityB = sortPriority(b.role);
            if (priorityA != priorityB)
                return priorityA < priorityB;
            return collator.compare(a.displayName, b.displayName) < 0;
        });
}

size_t qHash(const MailboxFolder& f, size_t seed)
{
    return hashing::hashFields(seed, f.accountID, f.imapName, f.displayName, f.delimiter, f.role,
        f.attributes, f.uidValidity, f.uidNext, f.totalCount, f.unreadCount, f.selectable);
}

QJsonObject toJson(const MailboxFolder& f)
{
    return json::ObjectWriter()
        .set("accountID", f.accountID)
        .set("imapName", f.imapName)
        .set("displayName", f.displayName)
        .set("delimiter", f.delimiter)
        .set("role", f.role)
        .set("attributes", f.attributes)
        .set("uidValidity", f.uidValidity)
        .set("uidNext", f.uidNext)
        .set("totalCount", f.totalCount)
        .set("unreadCount", f.unreadCount)
        .set("selectable", f.selectable)
        .object();
}

template <> MailboxFolder fromJson<MailboxFolder>(const QJsonValue& value)
{
    const json::ObjectReader in(value);
    return MailboxFolder {
        .accountID = in.required<QUuid>("accountID"),
        .imapName = in.required<QString>("imapName"),
        .displayName = in.required<QString>("displayName"),
        .delimiter = in.optional<QString>("delimiter"),
        .role = in.required<FolderRole>("role"),
        .attributes = in.required<QList<QString>>("attributes"),
        .uidValidity = in.required<quint32>("uidValidity"),
        .uidNext = in.required<quint32>("uidNext"),
        .totalCount = in.required<qint64>("totalCount"),
        .unreadCount = in.required<qint64>("unreadCount"),
        .selectable = in.required<bool>("selectable"),
    };
}

}  // namespace kaplo
