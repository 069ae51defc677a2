#pragma once

#include <QAccessible>

class QWidget;
class QString;

namespace kaplo {

// Gives a widget the role a screen reader reads it by where Qt would read it as a plain filler: a window
// of our own, an alert. Call in its constructor, before anything asks for its accessibility.
void setAccessibleRole(QWidget& widget, QAccessible::Role role);

// Names a control that shows no label of its own. On this desktop a screen reader names a combo box by
// the label linked to it (its own name is its value), so the control gets a label that is never shown.
void nameWithoutVisibleLabel(QWidget& control, const QString& name);

}  // namespace kaplo
