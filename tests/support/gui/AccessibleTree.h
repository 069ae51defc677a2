#pragma once

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QList>
#include <QMetaEnum>
#include <QObject>
#include <QRegularExpression>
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
        return QStringLiteral("%1 \"%2\" %3 (%4) at %5")
            .arg(roleName(role), name, objectName.isEmpty() ? QStringLiteral("<no object name>") : objectName,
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

// The name a screen reader says: the control's own, else its label's. On Linux Qt names a combo box
// without a name of its own by its current text, which says nothing of what it chooses.
inline QString spokenName(QAccessibleInterface& node)
{
    QString name = node.text(QAccessible::Name).trimmed();
    const auto* widget = qobject_cast<const QWidget*>(node.object());
    if (node.role() == QAccessible::ComboBox && (!widget || widget->accessibleName().isEmpty())
        && name == node.text(QAccessible::Value).trimmed())
        name.clear();
    for (const auto& [label, relation] : node.relations(QAccessible::Labelled)) {
        if (!name.isEmpty())
            break;
        name = label->text(QAccessible::Name).trimmed();
    }
    return name;
}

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
        found.append({ node.role(), spokenName(node), object ? object->objectName() : QString(),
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
    // Qt tells an item view's accessible rows that the model was reset only while a screen reader
    // listens; without one they keep indexes the reset left dangling. The rows are built anew here, as
    // a listening screen reader would have them.
    for (QAbstractItemView* view : root.findChildren<QAbstractItemView*>()) {
        if (QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(view))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(rows));
    }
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
        found.append({ node->role(), detail::spokenName(*node), widget->objectName(),
            QString::fromLatin1(widget->metaObject()->className()),
            QStringLiteral("(outside the tree) ") + path.join(QStringLiteral(" > ")) });
    }
    return found;
}

// Those of `controls` that a screen reader could only call by their role, or by a stored identifier
// (a symbol's name such as "folder.fill", a colour such as "#2563EB") that means nothing to a listener.
[[nodiscard]] inline QList<AccessibleControl> withoutName(const QList<AccessibleControl>& controls)
{
    static const QRegularExpression identifier(
        QStringLiteral("^(#[0-9A-Fa-f]{6}|[a-z0-9]+(\\.[a-z0-9]+)+)$"));
    QList<AccessibleControl> unnamed;
    for (const AccessibleControl& control : controls)
        if (control.name.isEmpty() || identifier.match(control.name).hasMatch())
            unnamed.append(control);
    return unnamed;
}

}  // namespace kaplo::test
