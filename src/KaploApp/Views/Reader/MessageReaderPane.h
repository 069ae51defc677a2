#pragma once

#include "Models/MessageModels.h"
#include "Views/Reader/AttachmentChip.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QPushButton;

namespace kaplo {

class HTMLMailWebView;
class MailStore;
class PlainTextMailView;
class DeskNoteStrip;
class SenderAvatar;

// One piece of correspondence in the reader column, top to bottom: the header with the quick actions,
// the conversation's messages, the remote-images banner, the attachments and the body.
//
// Two messages: `message` is the selected one, on which the header and the read, star and trash
// buttons act; `displayedMessage` is the one whose content shows (a message picked in the thread
// strip, else `message`), on which the body, attachments, remote images, headers sheet, printing and
// reply act.
class MessageReaderPane final : public QWidget {
    Q_OBJECT
public:
    // The pane shows HTML bodies in `htmlView`, which it takes into its body area: whoever lends it takes
    // it back before the pane goes.
    MessageReaderPane(MailStore& store, EmailMessage message, AttachmentServices services,
        HTMLMailWebView* htmlView, QWidget* parent = nullptr);
    ~MessageReaderPane() override;

    // The pane drawn for another selected message: the picked thread message and the note editing go
    // when the message is another one.
    void setMessage(const EmailMessage& message);

    [[nodiscard]] const EmailMessage& message() const { return message_; }
    [[nodiscard]] EmailMessage displayedMessage() const;
    [[nodiscard]] bool allowRemoteImages() const;
    [[nodiscard]] QList<EmailAttachment> visibleAttachments() const;
    [[nodiscard]] bool showsRemoteImagesBanner() const;
    [[nodiscard]] HTMLMailWebView* htmlView() const { return htmlView_; }
    // The bar for where the message stands (inside its sideways scroll area for Reception and desk).
    [[nodiscard]] QWidget* workflowBar() const { return workflowBar_; }
    [[nodiscard]] DeskNoteStrip& deskNoteStrip() const { return *noteStrip_; }

    // A click on the chip of a conversation message: shows it at once when its body is loaded, else
    // once the store has loaded it (without marking it read); a failure changes nothing.
    void pickThreadMessage(const EmailMessage& picked);

private:
    void build();
    QWidget* buildHeader();
    QWidget* buildQuickActions();
    void refresh();
    void refreshHeader();
    // The bar for where the message stands, built anew when the message's record or the desk's
    // trays, workspaces or members change.
    void refreshWorkflowStrip(bool storeChanged = false);
    void refreshThreadStrip();
    void refreshBanner();
    void refreshAttachments();
    void refreshBody();
    // Where the web engine refuses to run: the message's text, and the user told why once a run.
    void showTextInsteadOfHTML(const EmailMessage& shown);
    // Whether the shown message is the selected list row whose body the store is reading from the cache.
    [[nodiscard]] bool awaitsCachedBody(const EmailMessage& shown) const;
    void allowRemoteImagesForDisplayed();
    void runPrintRoad(bool asPDF);
    [[nodiscard]] bool containsBlockedRemoteContent(const EmailMessage& shown) const;

    MailStore& store_;
    EmailMessage message_;
    AttachmentServices services_;
    bool showAllRecipients_ = false;
    std::optional<EmailMessage> activeThreadMessage_;
    // Messages whose page reported a refused remote request: an unquoted address, which the text test
    // misses, still earns the banner.
    QSet<QString> reportedBlockedMessageIDs_;

    QLabel* subject_ = nullptr;
    QLabel* date_ = nullptr;
    SenderAvatar* avatar_ = nullptr;
    QLabel* senderName_ = nullptr;
    QLabel* senderAddress_ = nullptr;
    QWidget* recipients_ = nullptr;
    QLabel* toList_ = nullptr;
    QPushButton* detailsButton_ = nullptr;
    QWidget* ccRow_ = nullptr;
    QLabel* ccList_ = nullptr;
    QToolButton* readButton_ = nullptr;
    QToolButton* starButton_ = nullptr;
    QToolButton* trashButton_ = nullptr;
    QToolButton* restoreButton_ = nullptr;
    QAction* loadRemoteImagesAction_ = nullptr;
    QWidget* workflowStrip_ = nullptr;
    QWidget* workflowBar_ = nullptr;
    std::pair<QString, CorrespondenceWorkflow> shownWorkflow_;
    QWidget* noteSection_ = nullptr;
    DeskNoteStrip* noteStrip_ = nullptr;
    QWidget* threadStrip_ = nullptr;
    QWidget* threadRow_ = nullptr;
    QWidget* banner_ = nullptr;
    QWidget* attachmentsBar_ = nullptr;
    QWidget* attachmentsRow_ = nullptr;
    QList<EmailAttachment> shownAttachments_;
    QStackedWidget* body_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* pendingPage_ = nullptr;
    HTMLMailWebView* htmlView_ = nullptr;
    PlainTextMailView* textView_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    QLabel* emptyDescription_ = nullptr;
};

}  // namespace kaplo
