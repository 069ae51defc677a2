#pragma once

class QPushButton;

namespace kaplo {

// The bordered prominent style: white text on a blue, rounded face that fades while disabled.
void makeProminent(QPushButton& button);
// A button drawn as a link: accent-coloured text in the caption style, no face; never a default button.
void makeLink(QPushButton& button);

}  // namespace kaplo
