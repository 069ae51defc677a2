#pragma once

#include <QString>
#include <QUuid>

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

}  // namespace kaplo
