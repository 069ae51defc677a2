#pragma once

#include <QString>
#include <QUuid>

namespace kaplo {

// The tail of a new desk, tray, workspace or rule identifier: the first 8 hexadecimal digits of a fresh
// UUID, lower-cased.
inline QString shortRandomID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower();
}

}  // namespace kaplo
