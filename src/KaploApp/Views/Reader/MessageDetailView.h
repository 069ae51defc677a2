#pragma once

#include "Views/Reader/AttachmentChip.h"

#include <QStackedWidget>

namespace kaplo {

class HTMLMailWebView;
class MailStore;
class MessageReaderPane;

// The reader column: a placeholder while no message is selected, else the reader pane for the store's
// selected message. At least 420 wide. The HTML view is made once the column has first been drawn (or
// when a message needs it sooner) and lent to each pane: starting the web engine costs a few hundred
// milliseconds that the window's first frame does not wait for, and the engine is running by the time
// the user opens the first HTML message.
class MessageDetailView final : public QStackedWidget {
    Q_OBJECT
public:
    MessageDetailView(MailStore& store, AttachmentServices services, QWidget* parent = nullptr);

    // The pane while a message is selected, else null.
    [[nodiscard]] MessageReaderPane* pane() const { return pane_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    // The HTML view, made at the first call; null in a process the web engine refuses.
    HTMLMailWebView* htmlView();

    MailStore& store_;
    AttachmentServices services_;
    QWidget* placeholder_ = nullptr;
    HTMLMailWebView* htmlView_ = nullptr;
    bool htmlViewScheduled_ = false;
    MessageReaderPane* pane_ = nullptr;
};

}  // namespace kaplo
