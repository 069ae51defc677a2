#pragma once

#include <QLayout>
#include <QList>

namespace kaplo {

// A row of items that goes on to a further line where the width runs out, each line filled left to
// right with its items centred on the line. Trailing items keep to the right end of the last line,
// as after a stretch in a box. Its height follows its width, so that a bar of actions stays whole in
// any window: nothing is cut off or scrolled out of reach.
class WrappingRowLayout final : public QLayout {
public:
    WrappingRowLayout(QWidget* parent, int horizontalSpacing, int lineSpacing);
    ~WrappingRowLayout() override;

    // After the leading items, held together at the right end.
    void addTrailingWidget(QWidget* widget);

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override { return int(m_items.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect` (moving them only when `apply`); returns the height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    qsizetype m_firstTrailing = -1;
    int m_horizontalSpacing;
    int m_lineSpacing;
};

}  // namespace kaplo
