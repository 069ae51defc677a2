#include "Views/Look/Announcement.h"

#include "Views/Look/Accessibility.h"

#include <QAccessible>
#include <QWidget>

namespace kaplo {

void makeAnnouncing(QWidget& widget, AnnouncementUrgency urgency)
{
    setAccessibleRole(widget,
        urgency == AnnouncementUrgency::alert ? QAccessible::AlertMessage : QAccessible::Notification);
}

void announce(QWidget& widget, const QString& notice)
{
    widget.setAccessibleName(notice);
    if (!QAccessible::isActive() || !widget.isVisible())
        return;
    // Platforms that know alerts hear the first; the desktop's accessibility bus announces an alert as
    // it appears, so a notice that replaces another in a widget already shown appears anew.
    QAccessibleEvent alert(&widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    QAccessibleEvent shown(&widget, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

}  // namespace kaplo
