#pragma once

#include <QScrollArea>

class QToolButton;

namespace kaplo {

// A row that scrolls sideways without scroll bars, for strips of chips. Where the row is wider than
// its room, an arrow at the cut edge says that more lies beyond and scrolls to it; the mouse wheel
// scrolls it too. Nothing is cut off without a cue.
class SideScroller final : public QScrollArea {
    Q_OBJECT
public:
    explicit SideScroller(QWidget* row, QWidget* parent = nullptr);

    // Whether part of the row lies hidden before or after what is shown.
    [[nodiscard]] bool hasMoreBefore() const;
    [[nodiscard]] bool hasMoreAfter() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void scrollByPage(int direction);
    void showArrows();

    QToolButton* m_before = nullptr;
    QToolButton* m_after = nullptr;
};

}  // namespace kaplo
