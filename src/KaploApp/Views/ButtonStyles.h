#pragma once

class QPushButton;

namespace kaplo {

// The bordered prominent style: white text on a blue, rounded face that fades while disabled.
void makeProminent(QPushButton& button);

}  // namespace kaplo
