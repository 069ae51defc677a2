#include "Models/MemberNames.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace kaplo {

namespace {

const QString startingRowPrefix = u"me::"_s;
const QString startingRowName = u"Me"_s;

QString shownName(const QString& memberID, const QString& name)
{
    const bool seededForTheUser = memberID.startsWith(startingRowPrefix) && name == startingRowName;
    return seededForTheUser ? QCoreApplication::translate("kaplo::DeskMembers", "Me") : name;
}

}  // namespace

DeskMember usersStartingRow(const QString& deskID)
{
    return DeskMember {
        .id = startingRowPrefix + deskID,
        .deskID = deskID,
        .name = startingRowName,
        .email = QString(),
        .isCurrentUser = true,
    };
}

QString shownMemberName(const DeskMember& member)
{
    return member.isCurrentUser ? shownName(member.id, member.name) : member.name;
}

std::optional<QString> shownAssigneeName(const CorrespondenceWorkflow& workflow)
{
    if (!workflow.assigneeName || workflow.assigneeName->isEmpty())
        return std::nullopt;
    return shownName(workflow.assignedMemberID.value_or(QString()), *workflow.assigneeName);
}

}  // namespace kaplo
