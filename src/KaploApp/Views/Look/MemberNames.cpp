#include "Views/Look/MemberNames.h"

#include <QCoreApplication>

namespace kaplo {

QString shownMemberName(const DeskMember& member)
{
    const bool seededForTheUser = member.isCurrentUser && member.id == QStringLiteral("me::") + member.deskID
        && member.name == QStringLiteral("Me");
    return seededForTheUser ? QCoreApplication::translate("kaplo::DeskMembers", "Me") : member.name;
}

}  // namespace kaplo
