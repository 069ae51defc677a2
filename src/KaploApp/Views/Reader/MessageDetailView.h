#pragma once

#include "Views/Reader/AttachmentChip.h"

#include <QStackedWidget>

namespace kaplo {

class MailStore;
class MessageReaderPane;

// The reader column: a placeholder while no message is selected, else the reader pane for the store's
// selected message. At least 420 wide.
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
    MessageReaderPane* pane_ = nullptr;
};

}  // namespace kaplo
