#include "Views/Look/Accessibility.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace kaplo {

namespace {

constexpr const char* roleProperty = "kaploAccessibleRole";

QAccessibleInterface* widgetWithRole(const QString&, QObject* object)
{
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(roleProperty);
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), static_cast<QAccessible::Role>(role.toInt()));
}

// The label of a control that shows none: kept beside the control wherever a layout moves it, since a
// screen reader looks for it among the control's siblings.
class UnseenLabel final : public QLabel {
public:
    UnseenLabel(const QString& name, QWidget& control)
        : QLabel(name, control.parentWidget())
    {
        setObjectName(QStringLiteral("screenReaderLabel"));
        setBuddy(&control);
        hide();
        control.installEventFilter(this);
        connect(&control, &QObject::destroyed, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ParentChange && watched == buddy()) {
            setParent(buddy()->parentWidget());
            hide();
        }
        return QLabel::eventFilter(watched, event);
    }
};

}  // namespace

void setAccessibleRole(QWidget& widget, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(widgetWithRole);
        return true;
    }();
    Q_UNUSED(installed);
    widget.setProperty(roleProperty, static_cast<int>(role));
}

void nameWithoutVisibleLabel(QWidget& control, const QString& name)
{
    control.setAccessibleName(name);
    new UnseenLabel(name, control);
}

}  // namespace kaplo
