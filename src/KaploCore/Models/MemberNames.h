#pragma once

#include "Models/DeskModels.h"
#include "Models/WorkflowModels.h"

#include <QString>

#include <optional>

namespace kaplo {

// The row a desk starts with for the user, "me::<desk>" named "Me": stored so, the cache and the team
// read the same in every language.
[[nodiscard]] DeskMember usersStartingRow(const QString& deskID);

// The name a desk's member is shown by: the user's starting row in the user's language, every other
// name as it stands (a teammate really called Me keeps the name).
[[nodiscard]] QString shownMemberName(const DeskMember& member);

// The assignee's name as shown, by the same rule; none when the message has no assignee.
[[nodiscard]] std::optional<QString> shownAssigneeName(const CorrespondenceWorkflow& workflow);

}  // namespace kaplo
