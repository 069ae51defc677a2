#pragma once

#include <QString>

class QWidget;

namespace kaplo {

// Notices that appear without taking the keyboard (a toast, an error strip, news of the list) are said
// by a screen reader only when they come as an alert: an object of an alert or notification role that
// is shown. Qt 6.4 has no announcement of a bare text, so each notice is a widget of such a role.

enum class AnnouncementUrgency {
    // Interrupts: a confirmation with Undo, an error.
    alert,
    // Waits until the reader is done speaking: news that needs nothing of the user.
    polite,
};

// Gives the widget the role a screen reader announces. Call in its constructor, before anything asks
// for its accessibility.
void makeAnnouncing(QWidget& widget, AnnouncementUrgency urgency);

// Names the widget after its notice and tells a screen reader, also when the widget shows already
// and only its notice changed. Call once the widget shows the notice.
void announce(QWidget& widget, const QString& notice);

}  // namespace kaplo
