#pragma once

#include "State/MailStore.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <optional>

namespace kaplo {

class SmartDateFormatter;

// Where the composer's formatted body comes from: the rich text editor implements it.
class ComposeFormattedBody {
public:
    virtual ~ComposeFormattedBody() = default;
    // The body as an HTML fragment, none while the text carries no formatting or is empty.
    [[nodiscard]] virtual std::optional<QString> htmlFragmentIfFormatted() const = 0;
};

struct ComposeModelTimings {
    // The pause after the last change before the draft is saved.
    std::chrono::milliseconds autosaveDelay { 400 };
};

// The state of one compose window, without any widget: the fields the window binds, the prefill for
// its context, the saved draft and the send. Every field change made after construction, by the
// window or by the prefill, announces itself and schedules the draft's autosave; the window connects
// first and calls populateInitialFields() when it is first shown.
//
// A draft is never lost: it is saved 400 ms after the last change, flushed at once when the window
// closes or the application quits, and written and deleted in call order on the store's cache thread.
// Once the window deleted its draft (Discard, or a message sent or queued) it saves nothing more.
//
// The send belongs to the store: the window may close while it runs; its result then still deletes
// the draft, and an error that has no window left goes to the store's banner.
class ComposeModel final : public QObject {
    Q_OBJECT
public:
    using ComposerContext = MailStore::ComposerContext;

    using Timings = ComposeModelTimings;

    // The largest file the composer attaches; a larger one would have to be held whole in memory.
    static constexpr qint64 maximumAttachmentBytes = 100 * 1024 * 1024;

    // `dates` writes the quote's date; none means the shared formatter.
    ComposeModel(MailStore& store, ComposerContext context, Timings timings = {},
        const SmartDateFormatter* dates = nullptr, QObject* parent = nullptr);
    // Flushes a pending autosave.
    ~ComposeModel() override;

    [[nodiscard]] MailStore& store() const { return *store_; }
    [[nodiscard]] const ComposerContext& context() const { return context_; }
    // The editor's formatted body; read when a send starts. None sends plain text only.
    void setFormattedBody(const ComposeFormattedBody* body) { formattedBody_ = body; }

    // --- Fields ----------------------------------------------------------------------------------
    [[nodiscard]] std::optional<QUuid> selectedAccountID() const { return selectedAccountID_; }
    void setSelectedAccountID(const std::optional<QUuid>& id);
    [[nodiscard]] const QString& toText() const { return toText_; }
    void setToText(const QString& text);
    [[nodiscard]] const QString& ccText() const { return ccText_; }
    void setCcText(const QString& text);
    [[nodiscard]] const QString& bccText() const { return bccText_; }
    void setBccText(const QString& text);
    [[nodiscard]] bool showCcBcc() const { return showCcBcc_; }
    void setShowCcBcc(bool show);
    [[nodiscard]] const QString& subject() const { return subject_; }
    void setSubject(const QString& subject);
    [[nodiscard]] const QString& bodyText() const { return bodyText_; }
    void setBodyText(const QString& text);
    // The attached files, each shown as a chip the user can remove.
    [[nodiscard]] const QList<OutgoingAttachment>& attachments() const { return attachments_; }
    // The images the forwarded HTML shows inline, each with its Content-ID; they go with the message
    // beside its HTML and are kept with the draft.
    [[nodiscard]] const QList<OutgoingAttachment>& inlineImages() const { return inlineImages_; }
    [[nodiscard]] std::optional<QString> selectedSignatureID() const { return selectedSignatureID_; }
    [[nodiscard]] bool didManuallyChooseSignature() const { return didManuallyChooseSignature_; }
    // The signature menu's choice (none: "No Signature"); the account no longer re-resolves it.
    void chooseSignature(const std::optional<QString>& id);
    [[nodiscard]] bool markWaitingOnAfterSend() const { return markWaitingOnAfterSend_; }
    void setMarkWaitingOnAfterSend(bool mark);
    [[nodiscard]] bool isSending() const { return isSending_; }
    [[nodiscard]] bool didRestoreDraft() const { return didRestoreDraft_; }
    [[nodiscard]] bool hasAutosavedOnce() const { return hasAutosavedOnce_; }
    [[nodiscard]] const std::optional<QString>& errorMessage() const { return errorMessage_; }

    // --- Derived values --------------------------------------------------------------------------
    // The chosen account, else the first account; none without accounts.
    [[nodiscard]] std::optional<IMAPAccount> selectedAccount() const;
    [[nodiscard]] std::optional<EmailSignature> selectedSignature() const;
    // The message answered or forwarded; none for a new message or a resumed draft.
    [[nodiscard]] std::optional<EmailMessage> originalMessage() const;
    [[nodiscard]] bool canSend() const;

    // --- Operations ------------------------------------------------------------------------------
    // The fields for the context, the resolved signature, then a saved draft over them. Once.
    void populateInitialFields();
    // Restarts the autosave's wait, or drops it when To, Subject and the body are blank.
    void scheduleDraftAutosave();
    // Saves a pending autosave now (the window closes, the application quits).
    void flushPendingSave();
    // Deletes the saved draft, empties the form and closes the window.
    void discardDraft();
    // Reads the files into attachments, in order; returns the names of those skipped (unreadable or
    // larger than maximumAttachmentBytes).
    QStringList attachFiles(const QStringList& paths);
    void removeAttachment(const QString& id);
    // An image the body shows by "cid:" and the part's Content-ID (pasted or dropped into it). One the
    // user took out of the body again is not sent.
    void addInlineImage(OutgoingAttachment image);
    // Sends through the store; the window closes when the message was sent or queued, and shows the
    // error otherwise. Does nothing without an account or while a send runs.
    void sendNow();

    // The block that starts a reply and the one that starts a forward.
    [[nodiscard]] QString quotedOriginal(const EmailMessage& message) const;
    [[nodiscard]] QString forwardedOriginal(const EmailMessage& message) const;
    // The HTML body of a forward of an HTML message: the note typed above the forwarded block, the
    // block's header and the original's HTML, which shows its inline images by "cid:". None unless
    // the forwarded block still stands unchanged at the end of the plain body and the body carries no
    // formatting: then the body goes as typed, and the images as ordinary attachments.
    [[nodiscard]] std::optional<QString> forwardHTML() const;
    // A recipient list as the address fields show it, names without control characters.
    [[nodiscard]] static QString recipientText(const QList<EmailAddress>& addresses);

signals:
    void selectedAccountIDChanged();
    void recipientsChanged();  // To, Cc, Bcc or showCcBcc
    void subjectChanged();
    void bodyTextChanged();
    void attachmentsChanged();
    void signatureChanged();  // selectedSignatureID
    void markWaitingOnAfterSendChanged();
    void isSendingChanged();
    void draftNoticeChanged();  // didRestoreDraft or hasAutosavedOnce
    void errorMessageChanged();
    // The window should close.
    void dismissRequested();

private:
    void accountChanged();
    // The signature of the account and desk, unless the user chose one; whether it changed.
    bool followResolvedSignature();
    // The first account when none is chosen yet, and the signature, once the store has read them.
    void followLoadedAccounts();
    void applyDraft(const ComposeDraft& draft);
    // The draft's account, recipients, subject, body and signature, without marking it restored.
    void fillFields(const ComposeDraft& draft);
    // The original's files as chips and the images its HTML shows inline apart, for a forward.
    void takeForwardedAttachments(const EmailMessage& message);
    void setAttachments(QList<OutgoingAttachment> attachments, QList<OutgoingAttachment> inlineImages);
    void setIsSending(bool sending);
    void setErrorMessage(const std::optional<QString>& message);
    void setDraftFlags(bool restored, bool autosaved);
    [[nodiscard]] ComposeDraft currentDraft() const;
    // The inline images that go with `html`: those the body's own images no longer show stay behind.
    [[nodiscard]] QList<OutgoingAttachment> inlineImagesFor(const std::optional<QString>& html) const;
    [[nodiscard]] bool isBlank() const;
    // Saves the form now; `notify` (none while the window goes) learns when the cache holds it.
    void savePending(QPointer<ComposeModel> notify);
    // The body of the original as text: its text part, else its stripped HTML, else its snippet.
    [[nodiscard]] static QString originalBodyText(const EmailMessage& message);
    [[nodiscard]] QString dateText(const QDateTime& date) const;
    static QCoro::Task<> saveDraft(
        QPointer<ComposeModel> self, QPointer<MailStore> store, ComposeDraft draft);
    static QCoro::Task<> runSend(QPointer<ComposeModel> self, QPointer<MailStore> store, QString draftID,
        IMAPAccount account, QList<EmailAddress> to, QList<EmailAddress> cc, QList<EmailAddress> bcc,
        QString subject, QString body, std::optional<QString> html, QList<QString> references,
        QList<OutgoingAttachment> attachments, std::optional<EmailSignature> signature,
        std::optional<EmailMessage> original, bool markWaitingOn);

    QPointer<MailStore> store_;
    ComposerContext context_;
    const SmartDateFormatter* dates_;
    const ComposeFormattedBody* formattedBody_ = nullptr;

    std::optional<QUuid> selectedAccountID_ {};
    QString toText_ {};
    QString ccText_ {};
    QString bccText_ {};
    bool showCcBcc_ = false;
    QString subject_ {};
    QString bodyText_ {};
    QList<OutgoingAttachment> attachments_ {};
    QList<OutgoingAttachment> inlineImages_ {};
    // The identities of the inline images pasted or dropped into the body in this window.
    QSet<QString> bodyImageIDs_ {};
    // The forwarded original's HTML, its inline images named by "cid:" again; none unless forwarding
    // an HTML message.
    std::optional<QString> forwardedHTML_ {};
    std::optional<QString> selectedSignatureID_ {};
    bool didManuallyChooseSignature_ = false;
    bool markWaitingOnAfterSend_ = false;
    bool isSending_ = false;
    bool didRestoreDraft_ = false;
    bool hasAutosavedOnce_ = false;
    std::optional<QString> errorMessage_ {};

    // The autosave's wait; what it will save is read when it ends.
    QTimer autosaveTimer_;
    // The window deleted its draft: nothing is saved any more.
    bool draftDeleted_ = false;
    bool populated_ = false;
};

}  // namespace kaplo
