#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace kaplo {

// A capsule-shaped filter button: filled with its colour and drawn in white while selected, else on
// the control background with a faint outline. It shows its selection (as a checked state, also to
// assistive technology) but a click does not change it: the caller rebuilds it from the state that
// the click changed.
class CapsuleFilterButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QString symbol {};  // none when empty
        QFont font {};
        int horizontalPadding = 0;
        int verticalPadding = 0;
        int spacing = 0;
    };

    CapsuleFilterButton(const QString& title, std::optional<qint64> count, const QColor& color,
        bool isSelected, Look look, QWidget* parent = nullptr);

    [[nodiscard]] std::optional<qint64> count() const { return m_count; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] bool isSelected() const { return isChecked(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override { }

private:
    [[nodiscard]] QString countText() const;

    std::optional<qint64> m_count;
    QColor m_color;
    Look m_look;
};

// The chip of the list's status, visibility and cabinet tray filters: its title and, when given, its
// count.
class StatusFilterChip final : public CapsuleFilterButton {
    Q_OBJECT
public:
    StatusFilterChip(const QString& title, std::optional<qint64> count, const QColor& color, bool isSelected,
        QWidget* parent = nullptr);
};

// The workspace filter of the list header and the desk overview: a workspace's symbol and name, or
// "All".
class WorkspaceFilterPill final : public CapsuleFilterButton {
    Q_OBJECT
public:
    WorkspaceFilterPill(const QString& title, const QString& icon, const QColor& color, bool isSelected,
        QWidget* parent = nullptr);
};

}  // namespace kaplo
