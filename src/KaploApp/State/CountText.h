#pragma once

#include <QString>

namespace kaplo {

// A count and its noun as a reader expects them: "1 item", "2 items", "0 items". Every text that
// shows a count goes through here, so that none reads "1 items".
[[nodiscard]] QString countText(qint64 count, const QString& singular, const QString& plural);

// The noun alone in the form `count` asks for, for texts that put the number elsewhere.
[[nodiscard]] QString countNoun(qint64 count, const QString& singular, const QString& plural);

}  // namespace kaplo
