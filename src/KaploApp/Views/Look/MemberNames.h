#pragma once

#include "Models/DeskModels.h"

#include <QString>

namespace kaplo {

// The name a desk's member is shown by. The row a desk starts with for the user, stored as "Me" so
// that the cache reads the same in every language, is shown in the user's language; every other name
// as it stands.
[[nodiscard]] QString shownMemberName(const DeskMember& member);

}  // namespace kaplo
