#pragma once

#include <QString>

namespace kaplo::ModifiedUTF7 {

// Decodes a mailbox name as the server lists it (modified UTF-7: "&-" for "&", "&...-" for base64 runs
// of UTF-16 with "," in place of "/") for display and role detection. Never fails: a run that cannot be
// decoded stays as it was. Names are never encoded: commands send them exactly as listed.
[[nodiscard]] QString decode(const QString& name);

}  // namespace kaplo::ModifiedUTF7
