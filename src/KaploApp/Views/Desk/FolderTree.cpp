#include "Views/Desk/FolderTree.h"

#include "IMAP/ModifiedUTF7.h"
#include "State/MailStore.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <utility>

namespace kaplo {

namespace {

// A folder's place in the user's tree: its name as the server lists it, decoded, cut at its
// delimiter; empty levels dropped.
QStringList folderLevels(const MailboxFolder& folder)
{
    const QString decoded = ModifiedUTF7::decode(folder.imapName);
    if (!folder.delimiter || folder.delimiter->isEmpty())
        return { decoded };
    QStringList levels = decoded.split(*folder.delimiter, Qt::SkipEmptyParts);
    return levels.isEmpty() ? QStringList { decoded } : levels;
}

bool isInbox(const MailboxFolder& folder)
{
    return folder.role == FolderRole::inbox
        || folder.imapName.compare(QLatin1String("INBOX"), Qt::CaseInsensitive) == 0;
}

// Whether every folder but the inbox lies under it, so that its level is a namespace's prefix.
bool inboxIsPrefix(const QList<MailboxFolder>& folders, const QList<QStringList>& levels)
{
    bool anyBelow = false;
    for (qsizetype index = 0; index < folders.size(); ++index) {
        if (isInbox(folders[index]))
            continue;
        if (levels[index].size() < 2
            || levels[index].first().compare(QLatin1String("INBOX"), Qt::CaseInsensitive) != 0)
            return false;
        anyBelow = true;
    }
    return anyBelow;
}

// Level by level, ignoring letter case under the user's locale, so that a folder's children follow it
// before any sibling whose name merely starts with the same letters.
bool precedesInTree(const QStringList& left, const QStringList& right)
{
    for (qsizetype level = 0; level < std::min(left.size(), right.size()); ++level) {
        const int order = QString::localeAwareCompare(left[level].toLower(), right[level].toLower());
        if (order != 0)
            return order < 0;
    }
    return left.size() < right.size();
}

QString pathKey(const QStringList& levels, qsizetype count)
{
    return levels.mid(0, count).join(QChar(u'\n'));
}

}  // namespace

QList<FolderTreeLine> folderTree(const QList<MailboxFolder>& folders)
{
    QList<QStringList> levels;
    for (const MailboxFolder& folder : folders)
        levels.append(folderLevels(folder));
    if (inboxIsPrefix(folders, levels)) {
        for (qsizetype index = 0; index < folders.size(); ++index) {
            if (!isInbox(folders[index]))
                levels[index].removeFirst();
        }
    }
    QHash<QString, qsizetype> byPath;
    for (qsizetype index = 0; index < folders.size(); ++index)
        byPath.insert(pathKey(levels[index], levels[index].size()), index);

    // Each folder under its nearest listed ancestor; -1 stands for the top of the account.
    QHash<qsizetype, QList<qsizetype>> children;
    QHash<qsizetype, qsizetype> parentLevels;
    for (qsizetype index = 0; index < folders.size(); ++index) {
        qsizetype parent = -1;
        qsizetype parentSize = 0;
        for (qsizetype size = levels[index].size() - 1; size > 0; --size) {
            if (const auto found = byPath.constFind(pathKey(levels[index], size)); found != byPath.cend()) {
                parent = *found;
                parentSize = size;
                break;
            }
        }
        children[parent].append(index);
        parentLevels.insert(index, parentSize);
    }
    // The special folders keep their order before the user's own.
    const auto precedes = [&](qsizetype left, qsizetype right) {
        const bool leftSpecial = folders[left].role != FolderRole::custom;
        const bool rightSpecial = folders[right].role != FolderRole::custom;
        if (leftSpecial || rightSpecial)
            return leftSpecial && !rightSpecial;
        return precedesInTree(levels[left], levels[right]);
    };
    QList<FolderTreeLine> lines;
    const std::function<void(qsizetype, int)> addChildren = [&](qsizetype parent, int depth) {
        QList<qsizetype> ordered = children.value(parent);
        std::stable_sort(ordered.begin(), ordered.end(), precedes);
        for (const qsizetype index : std::as_const(ordered)) {
            const MailboxFolder& folder = folders[index];
            const QString title = folder.role == FolderRole::custom
                ? levels[index].mid(parentLevels.value(index)).join(folder.delimiter.value_or(QString()))
                : MailStore::folderTitle(folder);
            lines.append({ folder, title, depth });
            addChildren(index, depth + 1);
        }
    };
    addChildren(-1, 1);
    return lines;
}

}  // namespace kaplo
