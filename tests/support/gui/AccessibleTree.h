#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QList>
#include <QMetaEnum>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace kaplo::test {

// A control a user reaches by keyboard or pointer, as assistive technology sees it.
struct AccessibleControl {
    QAccessible::Role role;
    QString name;
    QString objectName;
    QString className;
    // The roles and object names from the window down to the control.
    QString path;

    [[nodiscard]] QString describe() const
    {
        return QStringLiteral("%1 %2 (%3) at %4")
            .arg(roleName(role), objectName.isEmpty() ? QStringLiteral("<no object name>") : objectName,
                className, path);
    }

    [[nodiscard]] static QString roleName(QAccessible::Role role)
    {
        return QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(role));
    }
};

// Whether a screen reader offers this role as something to press, type in, pick or move to.
[[nodiscard]] inline bool isInteractiveRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
    case QAccessible::Cell:
    case QAccessible::PageTab:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::MenuItem:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
        return true;
    default:
        return false;
    }
}

namespace detail {

inline QString stepName(QAccessibleInterface& node)
{
    const QObject* object = node.object();
    const QString name = object && !object->objectName().isEmpty() ? object->objectName()
        : object ? QString::fromLatin1(object->metaObject()->className())
                 : node.text(QAccessible::Name);
    return QStringLiteral("%1:%2").arg(AccessibleControl::roleName(node.role()), name);
}

inline void collect(QAccessibleInterface& node, const QString& path, int depth,
    QList<AccessibleControl>& found, QSet<const QObject*>& seen)
{
    // A web page's own tree belongs to the page, and a cycle would never end.
    if (depth > 64)
        return;
    const QAccessible::State state = node.state();
    seen.insert(node.object());
    if (state.invisible)
        return;
    const QString here = path.isEmpty() ? stepName(node) : path + QStringLiteral(" > ") + stepName(node);
    const bool widgetTakingFocus = node.role() == QAccessible::Client && state.focusable;
    if (!state.disabled && (isInteractiveRole(node.role()) || widgetTakingFocus)) {
        const QObject* object = node.object();
        found.append({ node.role(), node.text(QAccessible::Name).trimmed(),
            object ? object->objectName() : QString(),
            object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("item"), here });
    }
    if (node.object() && node.object()->inherits("QWebEngineView"))
        return;
    for (int index = 0; index < node.childCount(); ++index) {
        if (QAccessibleInterface* child = node.child(index))
            collect(*child, here, depth + 1, found, seen);
    }
}

}  // namespace detail

// Every visible, enabled control under `root` that a user can reach, in the order of the tree.
[[nodiscard]] inline QList<AccessibleControl> reachableControls(QWidget& root)
{
    QList<AccessibleControl> found;
    QSet<const QObject*> seen;
    if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&root))
        detail::collect(*node, {}, 0, found, seen);
    // Tab also reaches widgets the tree leaves out, such as those an item view shows in its rows.
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (seen.contains(widget) || !widget->isVisibleTo(&root) || !widget->isEnabled()
            || !(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy())
            continue;
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        if (!node)
            continue;
        QStringList path;
        for (QWidget* step = widget; step && step != &root; step = step->parentWidget())
            path.prepend(detail::stepName(*QAccessible::queryAccessibleInterface(step)));
        found.append({ node->role(), node->text(QAccessible::Name).trimmed(), widget->objectName(),
            QString::fromLatin1(widget->metaObject()->className()),
            QStringLiteral("(outside the tree) ") + path.join(QStringLiteral(" > ")) });
    }
    return found;
}

// Those of `controls` that a screen reader could only call by their role.
[[nodiscard]] inline QList<AccessibleControl> withoutName(const QList<AccessibleControl>& controls)
{
    QList<AccessibleControl> unnamed;
    for (const AccessibleControl& control : controls)
        if (control.name.isEmpty())
            unnamed.append(control);
    return unnamed;
}

}  // namespace kaplo::test
