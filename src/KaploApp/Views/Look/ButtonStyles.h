#pragma once

#include <QStringList>

class QAbstractButton;
class QPushButton;
class QToolButton;

namespace kaplo {

// The bordered prominent style: white text on a blue, rounded face that fades while disabled.
void makeProminent(QPushButton& button);
// A button without a face until pointed at, ringed in the accent while it has the keyboard (the base
// style shows no focus on a flat button).
void makeFlat(QPushButton& button);
// A button drawn as a link: accent-coloured text in the caption style, no face; never a default button.
void makeLink(QPushButton& button);
// Gives `button` the width of the widest of `texts`, the ones it shows in turn (Star, Remove Star):
// a change of text then moves neither it nor the buttons after it from under the pointer.
void reserveWidestText(QAbstractButton& button, const QStringList& texts);
// Draws the arrow of a tool button that opens a menu at the middle of its right side, in room of its
// own beside the text, rather than as the base style's small mark on the bottom-right corner.
void placeMenuArrowBeside(QToolButton& button);

}  // namespace kaplo
