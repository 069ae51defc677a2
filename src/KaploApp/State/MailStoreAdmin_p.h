#pragma once

#include "Models/AccountModels.h"
#include "Models/TeamOutboxModels.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <algorithm>
#include <optional>

namespace kaplo {

// The tail of a new desk, tray, workspace or rule identifier: the first 8 hexadecimal digits of a fresh
// UUID, lower-cased.
inline QString shortRandomID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower();
}

// A desk, tray or workspace as its sheet left it: the trimmed name, the chosen symbol and colour; none
// when the name is blank.
template <typename Item>
std::optional<Item> restyled(Item item, const QString& name, const QString& iconName, const QString& colorHex)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    item.name = trimmed;
    item.iconName = iconName;
    item.colorHex = colorHex;
    return item;
}

// The account's mail is shared on its desk, and a password signs it in, which the team can hand on (a
// provider's sign-in cannot be).
inline bool sharesMailWithDesk(const IMAPAccount& account)
{
    return account.defaultIncomingVisibility == CorrespondenceVisibility::sharedOnDesk
        && account.authMethod == MailAuthMethod::password;
}

// The listed item with this identifier.
template <typename Item, typename ID> std::optional<Item> listedByID(const QList<Item>& items, const ID& id)
{
    const auto found
        = std::find_if(items.cbegin(), items.cend(), [&](const Item& item) { return item.id == id; });
    return found == items.cend() ? std::nullopt : std::optional(*found);
}

// A change of a shared record for the team outbox: the record as it is now (none when deleted) and as
// it was before (none when the change made it), in their local JSON form.
template <typename Record>
TeamOutboxItem teamChange(TeamRecordKind kind, const QString& recordID, const std::optional<Record>& record,
    const std::optional<Record>& previous)
{
    TeamOutboxItem change;
    change.kind = kind;
    change.recordID = recordID;
    if (record)
        change.record = toJson(*record);
    if (previous)
        change.previous = toJson(*previous);
    return change;
}

}  // namespace kaplo
