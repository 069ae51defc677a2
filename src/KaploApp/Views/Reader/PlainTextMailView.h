#pragma once

#include <QTextBrowser>

#include <memory>

namespace kaplo {

class UrlOpener;

// The body of plain-text mail as people write it (plainTextMailHTML): paragraphs that read in their
// own direction, quotes set in, web and mail addresses as links that leave the app by the mail view's
// link rule (isOpenableLink, then the UrlOpener), and, when asked, a fixed-width font that keeps the
// columns of tables and aligned output.
class PlainTextMailView final : public QTextBrowser {
    Q_OBJECT
public:
    explicit PlainTextMailView(std::shared_ptr<UrlOpener> urlOpener, QWidget* parent = nullptr);

    // Shows the text; nothing is done when the same text is shown in the same font already, so that a
    // redraw keeps the place the reader scrolled to.
    void showText(const QString& text, bool fixedWidth);
    // The text last given, as given.
    [[nodiscard]] const QString& shownText() const { return shownText_; }
    [[nodiscard]] bool showsFixedWidth() const { return fixedWidth_; }

protected:
    // A read-only text shows no cursor: a ring says that the arrow keys scroll it.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::shared_ptr<UrlOpener> urlOpener_;
    QString shownText_;
    bool fixedWidth_ = false;
    bool shown_ = false;
};

}  // namespace kaplo
