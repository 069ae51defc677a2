#pragma once

#include "Models/Hashing.h"
#include "Models/JsonCoding.h"
#include "Models/WorkflowModels.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace kaplo {

// What a folder is for. Declaration order is the folder order.
enum class FolderRole {
    inbox,
    flagged,
    sent,
    drafts,
    archive,
    spam,
    trash,
    custom,
};

[[nodiscard]] QString toString(FolderRole role);
template <> QList<FolderRole> allCases<FolderRole>();

// 0 for inbox to 7 for custom.
[[nodiscard]] int sortPriority(FolderRole role);
// The symbol image shown beside a folder of the role.
[[nodiscard]] QString systemImage(FolderRole role);

// One IMAP folder of an account.
struct MailboxFolder {
    QUuid accountID {};
    QString imapName {};  // exactly as the server lists it, still in modified UTF-7
    QString displayName {};
    std::optional<QString> delimiter {};
    FolderRole role = FolderRole::custom;
    QList<QString> attributes {};
    quint32 uidValidity = 0;
    quint32 uidNext = 0;
    qint64 totalCount = 0;
    qint64 unreadCount = 0;
    bool selectable = false;

    // The upper-case account UUID, "::" and the IMAP name; also the cache's folder key.
    [[nodiscard]] QString id() const;

    bool operator==(const MailboxFolder&) const = default;
};

// The role a folder's name suggests: its last level, the name split at `delimiter` (whole when the
// server lists none, as for a flat namespace) with empty levels dropped, compared ignoring letter case
// with the usual names of each role; `custom` when none matches.
[[nodiscard]] FolderRole folderRoleFromName(const QString& name, const std::optional<QString>& delimiter);

// Where mail first seen in a folder of the role stands: the inbox's waits in Reception; every other
// folder's mail (the trash's, junk's, Sent's and the user's own folders' alike) belongs to its folder,
// on neither the desk nor in the Filing Cabinet until the user routes it. Only the user, or a rule,
// files mail.
[[nodiscard]] CorrespondenceEnvironment arrivalEnvironment(FolderRole role);

// The first folder with the trash role, else the first that is plainly a trash folder by any other
// reading: a \Trash attribute, or its name split at its own delimiter or at "/". A role stored before
// the server's delimiter was read may be wrong, and taking no trash for an answer deletes mail.
[[nodiscard]] std::optional<MailboxFolder> trashFolder(const QList<MailboxFolder>& folders);

// The folder order: by role, then by display name ignoring letter case under the user's locale's
// collation; a stable sort.
void sortFolders(QList<MailboxFolder>& folders);

size_t qHash(const MailboxFolder& folder, size_t seed = 0);
[[nodiscard]] QJsonObject toJson(const MailboxFolder& folder);
template <> MailboxFolder fromJson<MailboxFolder>(const QJsonValue& value);

}  // namespace kaplo
