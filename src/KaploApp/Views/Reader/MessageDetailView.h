#pragma once

#include "Views/Reader/AttachmentChip.h"

#include <QStackedWidget>

namespace kaplo {

class HTMLMailWebView;
class MailStore;
class MessageReaderPane;

// The reader column: a placeholder while no message is selected, else the reader pane for the store's
// selected message. At least 420 wide. The HTML view is made with the column, before its window first
// shows, and lent to each pane: the web engine is running when the first HTML message opens.
class MessageDetailView final : public QStackedWidget {
    Q_OBJECT
public:
    MessageDetailView(MailStore& store, AttachmentServices services, QWidget* parent = nullptr);

    // The pane while a message is selected, else null.
    [[nodiscard]] MessageReaderPane* pane() const { return pane_; }

private:
    void follow();

    MailStore& store_;
    AttachmentServices services_;
    QWidget* placeholder_ = nullptr;
    HTMLMailWebView* htmlView_ = nullptr;
    MessageReaderPane* pane_ = nullptr;
};

}  // namespace kaplo
