#pragma once

#include <QString>
#include <QWidget>

namespace kaplo {

// Plain text wrapped to the label's width and cut to at most `maxLines` lines; the last line shown
// ends in an ellipsis when text remains. Text from outside (error messages, subjects) is never read
// as markup.
class LineLimitedLabel final : public QWidget {
    Q_OBJECT
public:
    explicit LineLimitedLabel(int maxLines, QWidget* parent = nullptr);

    void setText(const QString& text);
    [[nodiscard]] QString text() const { return m_text; }
    // The lines as drawn at the current width.
    [[nodiscard]] QStringList visibleLines() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] QStringList linesFor(int width) const;

    int m_maxLines;
    QString m_text;
};

}  // namespace kaplo
