#pragma once

#include "State/MailStore.h"

#include <QDialog>
#include <QFrame>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QProgressBar;
class QScrollArea;
class QToolButton;
class QWidget;

namespace kaplo {

class ComposeModel;
class ComposerSpelling;
class DialogService;
class RichComposeController;
class RichComposeTextView;

// The link popover of the formatting bar: an address, an optional text and "Insert".
class ComposeLinkPopover final : public QFrame {
    Q_OBJECT
public:
    ComposeLinkPopover(RichComposeController& controller, QWidget* parent);

    // Empties both fields and shows the popover under `anchor`.
    void openBelow(QWidget& anchor);

    [[nodiscard]] QLineEdit& addressField() const { return *m_address; }
    [[nodiscard]] QLineEdit& labelField() const { return *m_label; }
    [[nodiscard]] QPushButton& insertButton() const { return *m_insert; }

private:
    RichComposeController& m_controller;
    QLineEdit* m_address;
    QLineEdit* m_label;
    QPushButton* m_insert;
};

// The compose window: a window of its own beside the main window, over one ComposeModel, in eleven bands:
// the header with Cancel and Send, the address block, the formatting bar, the editor, the attachment
// strip, the signature card, the error row and the footer with Attach, the signature menu, Waiting On
// and the draft notice or the SMTP server. Escape cancels; Ctrl+Return sends while Send is enabled.
class ComposeView final : public QDialog {
    Q_OBJECT
public:
    // `dialogs` asks for the files to attach; none means the desktop's file dialog.
    ComposeView(MailStore& store, MailStore::ComposerContext context, QWidget* parent = nullptr,
        std::shared_ptr<DialogService> dialogs = {});
    ~ComposeView() override;

    [[nodiscard]] ComposeModel& model() const { return *m_model; }
    [[nodiscard]] RichComposeController& controller() const { return *m_controller; }
    [[nodiscard]] RichComposeTextView& editor() const { return *m_editor; }
    [[nodiscard]] ComposeLinkPopover& linkPopover() const { return *m_linkPopover; }
    [[nodiscard]] ComposerSpelling& spelling() const { return *m_spelling; }

    // The window's title for its context ("New Message", "Reply", ...).
    [[nodiscard]] static QString titleFor(const MailStore::ComposerContext& context);

    // The Attach button's action: the chosen files join the attachments.
    void pickAttachments();
    // The files join the attachments in order; those skipped (unreadable, too large) and folders are
    // named in the error row until the next files come.
    void attachFiles(const QStringList& paths);

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildAddressBlock();
    QWidget* buildFormattingBar();
    QWidget* buildSignatureCard();
    QWidget* buildErrorRow();
    QWidget* buildFooter();
    void refreshFromAccounts();
    void refreshRecipients();
    void refreshSendState();
    void refreshAttachments();
    void refreshSignature();
    void refreshError();
    void refreshFooterStatus();
    void rebuildSignatureMenu();
    // Asks before the draft, its text and its files go for good.
    void askToDiscard();

    MailStore& m_store;
    std::shared_ptr<DialogService> m_dialogs;
    ComposeModel* m_model;
    RichComposeController* m_controller;
    RichComposeTextView* m_editor = nullptr;
    ComposeLinkPopover* m_linkPopover = nullptr;
    ComposerSpelling* m_spelling = nullptr;
    QPushButton* m_send = nullptr;
    QProgressBar* m_progress = nullptr;
    QWidget* m_fromRow = nullptr;
    QComboBox* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QPushButton* m_ccBccButton = nullptr;
    QWidget* m_ccRow = nullptr;
    QWidget* m_bccRow = nullptr;
    QLineEdit* m_cc = nullptr;
    QLineEdit* m_bcc = nullptr;
    QLineEdit* m_subject = nullptr;
    QLabel* m_formatIndicator = nullptr;
    QWidget* m_attachmentBand = nullptr;
    QWidget* m_attachmentRow = nullptr;
    QWidget* m_signatureBand = nullptr;
    QWidget* m_signatureRail = nullptr;
    QLabel* m_signatureTitle = nullptr;
    QLabel* m_signatureBadge = nullptr;
    QLabel* m_signatureDetails = nullptr;
    QWidget* m_errorBand = nullptr;
    QLabel* m_errorText = nullptr;
    QToolButton* m_signatureMenu = nullptr;
    QCheckBox* m_waitingOn = nullptr;
    QWidget* m_draftNotice = nullptr;
    QLabel* m_draftNoticeText = nullptr;
    QLabel* m_smtpStatus = nullptr;
    // Files the last pick or drop skipped, named in the error row until the next one.
    QString m_attachError;
    bool m_populated = false;
};

}  // namespace kaplo
