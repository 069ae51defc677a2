#pragma once

#include "Models/FolderModels.h"

#include <QList>
#include <QString>

namespace kaplo {

// One folder of an account's tree, as the sidebar and the folder menus draw it.
struct FolderTreeLine {
    MailboxFolder folder {};
    // A special folder's display name; any other folder's levels below its parent.
    QString title {};
    // 1 for a folder at the top of the account, one more for each parent above it.
    int depth = 1;

    bool operator==(const FolderTreeLine&) const = default;
};

// The account's folders as a tree: the special folders first, in the order given, then the user's own,
// sorted by name level by level ignoring letter case under the user's locale; each folder's children
// follow it, one level in. A folder stands under its nearest listed ancestor. Where every folder but
// the inbox lies under the inbox (the "INBOX." of servers such as Cyrus, whose personal folders all live
// there), that first level is the namespace's prefix and no parent.
[[nodiscard]] QList<FolderTreeLine> folderTree(const QList<MailboxFolder>& folders);

}  // namespace kaplo
