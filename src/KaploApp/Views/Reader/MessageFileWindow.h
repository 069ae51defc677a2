#pragma once

#include "Models/MessageModels.h"
#include "Views/Reader/AttachmentChip.h"
#include "Views/Reader/HTMLMailWebView.h"

#include <QWidget>

namespace kaplo {

// A message opened from a file (an .eml file double-clicked in the file manager or named on the command
// line), in a window of its own: its subject, sender, recipients and date, the remote-images banner,
// its attachments and its body. It is shown as mail from the cache is: through the same safe mail view,
// with remote content blocked until the user loads it for this window, and every clicked link asked
// about first. It belongs to no account, so
// there is nothing to reply to, file or mark.
class MessageFileWindow final : public QWidget {
    Q_OBJECT
public:
    MessageFileWindow(EmailMessage message, AttachmentServices services, QWidget* parent = nullptr);

    [[nodiscard]] const EmailMessage& message() const { return message_; }
    // The HTML body's view; null for a message of plain text.
    [[nodiscard]] HTMLMailWebView* htmlView() const { return htmlView_; }
    [[nodiscard]] bool showsRemoteImagesBanner() const;

    // Reads the file and opens its window, or tells the user why it cannot be shown. Null then.
    static MessageFileWindow* open(const QString& path, AttachmentServices services);

private:
    QWidget* buildHeader();
    QWidget* buildAttachments();
    QWidget* buildBody();
    [[nodiscard]] HTMLMailWebView::Description description(bool allowRemoteImages) const;

    EmailMessage message_;
    AttachmentServices services_;
    QWidget* banner_ = nullptr;
    HTMLMailWebView* htmlView_ = nullptr;
};

}  // namespace kaplo
