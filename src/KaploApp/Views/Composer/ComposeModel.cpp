#include "Views/Composer/ComposeModel.h"

#include "MIME/MIMEEngine.h"
#include "Views/Look/SmartDateFormatter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <algorithm>

namespace kaplo {

namespace {

bool isBlankText(const QString& text)
{
    return text.trimmed().isEmpty();
}

// A name from received mail may carry control characters (a folded header's line break, a bell):
// they would break the address field's text and the headers written from it.
QString withoutControlCharacters(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar character : text)
        if (character.category() != QChar::Other_Control)
            result.append(character);
    return result;
}

QString formattedWithoutControlCharacters(const EmailAddress& address)
{
    return EmailAddress::make(
        address.name ? std::optional(withoutControlCharacters(*address.name)) : std::nullopt,
        withoutControlCharacters(address.address))
        .formatted();
}

bool hasReplyPrefix(const QString& subject, const QString& prefix)
{
    return subject.toLower().startsWith(prefix);
}

// What lies between the body tags of an HTML page, or all of it when it has none.
QString bodyOfPage(const QString& html)
{
    static const QRegularExpression bodyStart(
        QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch start = bodyStart.match(html);
    if (!start.hasMatch())
        return html;
    const qsizetype end = html.lastIndexOf(QStringLiteral("</body>"), -1, Qt::CaseInsensitive);
    return html.mid(start.capturedEnd(), end < start.capturedEnd() ? -1 : end - start.capturedEnd());
}

QString plainTextAsHTML(const QString& text)
{
    return text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>\n"));
}

// The data URL by which a parsed message's HTML shows the inline image.
QString dataURL(const OutgoingAttachment& image)
{
    return QStringLiteral("data:") + image.mimeType + QStringLiteral(";base64,")
        + QString::fromLatin1(image.data.toBase64());
}

OutgoingAttachment outgoing(const EmailAttachment& attachment)
{
    return OutgoingAttachment { .id = attachment.id,
        .filename = attachment.filename,
        .mimeType = attachment.mimeType,
        .data = attachment.data.value_or(QByteArray()),
        .contentID = std::nullopt };
}

QList<QString> replyReferences(const std::optional<EmailMessage>& original)
{
    if (!original)
        return {};
    QList<QString> references = original->references;
    if (original->messageID && !references.contains(*original->messageID))
        references.append(*original->messageID);
    return references;
}

}  // namespace

ComposeModel::ComposeModel(MailStore& store, ComposerContext context, Timings timings,
    const SmartDateFormatter* dates, QObject* parent)
    : QObject(parent)
    , store_(&store)
    , context_(std::move(context))
    , dates_(dates ? dates : &SmartDateFormatter::shared())
{
    autosaveTimer_.setSingleShot(true);
    autosaveTimer_.setInterval(timings.autosaveDelay);
    connect(&autosaveTimer_, &QTimer::timeout, this, [this] { savePending(this); });
    if (auto* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &ComposeModel::flushPendingSave);
}

ComposeModel::~ComposeModel()
{
    // The window is going: the save may end at once, and must not call back into it.
    if (autosaveTimer_.isActive())
        savePending(nullptr);
}

// --- Fields --------------------------------------------------------------------------------------

void ComposeModel::setSelectedAccountID(const std::optional<QUuid>& id)
{
    if (selectedAccountID_ == id)
        return;
    selectedAccountID_ = id;
    emit selectedAccountIDChanged();
    accountChanged();
}

void ComposeModel::accountChanged()
{
    (void)followResolvedSignature();
    scheduleDraftAutosave();
}

bool ComposeModel::followResolvedSignature()
{
    if (didManuallyChooseSignature_ || !store_)
        return false;
    const std::optional<EmailSignature> resolved
        = store_->resolvedSignature(selectedAccount(), store_->activeDeskID());
    const std::optional<QString> id = resolved ? std::optional(resolved->id) : std::nullopt;
    if (selectedSignatureID_ == id)
        return false;
    selectedSignatureID_ = id;
    emit signatureChanged();
    return true;
}

void ComposeModel::followLoadedAccounts()
{
    if (!selectedAccountID_ && !store_->accounts().isEmpty()) {
        setSelectedAccountID(store_->accounts().first().id);
        return;
    }
    if (followResolvedSignature())
        scheduleDraftAutosave();
}

void ComposeModel::setToText(const QString& text)
{
    if (toText_ == text)
        return;
    toText_ = text;
    emit recipientsChanged();
    scheduleDraftAutosave();
}

void ComposeModel::setCcText(const QString& text)
{
    if (ccText_ == text)
        return;
    ccText_ = text;
    emit recipientsChanged();
    scheduleDraftAutosave();
}

void ComposeModel::setBccText(const QString& text)
{
    if (bccText_ == text)
        return;
    bccText_ = text;
    emit recipientsChanged();
    scheduleDraftAutosave();
}

void ComposeModel::setShowCcBcc(bool show)
{
    if (showCcBcc_ == show)
        return;
    showCcBcc_ = show;
    emit recipientsChanged();
}

void ComposeModel::setSubject(const QString& subject)
{
    if (subject_ == subject)
        return;
    subject_ = subject;
    emit subjectChanged();
    scheduleDraftAutosave();
}

void ComposeModel::setBodyText(const QString& text)
{
    if (bodyText_ == text)
        return;
    bodyText_ = text;
    emit bodyTextChanged();
    scheduleDraftAutosave();
}

void ComposeModel::chooseSignature(const std::optional<QString>& id)
{
    didManuallyChooseSignature_ = true;
    if (selectedSignatureID_ == id)
        return;
    selectedSignatureID_ = id;
    emit signatureChanged();
    scheduleDraftAutosave();
}

void ComposeModel::setMarkWaitingOnAfterSend(bool mark)
{
    if (markWaitingOnAfterSend_ == mark)
        return;
    markWaitingOnAfterSend_ = mark;
    emit markWaitingOnAfterSendChanged();
}

void ComposeModel::setIsSending(bool sending)
{
    if (isSending_ == sending)
        return;
    isSending_ = sending;
    emit isSendingChanged();
}

void ComposeModel::setErrorMessage(const std::optional<QString>& message)
{
    if (errorMessage_ == message)
        return;
    errorMessage_ = message;
    emit errorMessageChanged();
}

void ComposeModel::setDraftFlags(bool restored, bool autosaved)
{
    if (didRestoreDraft_ == restored && hasAutosavedOnce_ == autosaved)
        return;
    didRestoreDraft_ = restored;
    hasAutosavedOnce_ = autosaved;
    emit draftNoticeChanged();
}

// --- Derived values ------------------------------------------------------------------------------

std::optional<IMAPAccount> ComposeModel::selectedAccount() const
{
    if (!store_)
        return std::nullopt;
    const QList<IMAPAccount> accounts = store_->accounts();
    if (accounts.isEmpty())
        return std::nullopt;
    const auto chosen = std::find_if(accounts.cbegin(), accounts.cend(),
        [&](const IMAPAccount& account) { return account.id == selectedAccountID_; });
    return chosen == accounts.cend() ? accounts.first() : *chosen;
}

std::optional<EmailSignature> ComposeModel::selectedSignature() const
{
    if (!selectedSignatureID_ || !store_)
        return std::nullopt;
    for (const EmailSignature& signature : store_->signatures())
        if (signature.id == *selectedSignatureID_)
            return signature;
    return std::nullopt;
}

std::optional<EmailMessage> ComposeModel::originalMessage() const
{
    if (const EmailMessage* message = context_.message())
        return *message;
    return std::nullopt;
}

bool ComposeModel::canSend() const
{
    return selectedAccount() && !MIMEEngine::parseAddressList(toText_).isEmpty() && !isSending_;
}

// --- Prefill -------------------------------------------------------------------------------------

QString ComposeModel::recipientText(const QList<EmailAddress>& addresses)
{
    QStringList parts;
    for (const EmailAddress& address : addresses)
        parts.append(formattedWithoutControlCharacters(address));
    return parts.join(QStringLiteral(", "));
}

void ComposeModel::populateInitialFields()
{
    if (populated_ || !store_)
        return;
    populated_ = true;
    const QList<IMAPAccount> accounts = store_->accounts();
    const std::optional<QUuid> firstAccount
        = accounts.isEmpty() ? std::nullopt : std::optional(accounts.first().id);
    using Kind = ComposerContext::Kind;
    const Kind kind = context_.kind();

    if (kind == Kind::newMessage) {
        setSelectedAccountID(context_.accountID() ? context_.accountID() : firstAccount);
    } else if (kind == Kind::resumeDraft) {
        setSelectedAccountID(context_.draft()->accountID ? context_.draft()->accountID : firstAccount);
    } else if (kind == Kind::mailtoLink) {
        setSelectedAccountID(context_.accountID() ? context_.accountID() : firstAccount);
        fillFields(*context_.linkFields());
    } else {
        const EmailMessage& message = *context_.message();
        setSelectedAccountID(message.accountID);
        if (kind == Kind::forward) {
            setSubject(hasReplyPrefix(message.subject, QStringLiteral("fwd:"))
                    ? message.subject
                    : QStringLiteral("Fwd: ") + message.subject);
            setBodyText(QStringLiteral("\n\n") + forwardedOriginal(message));
            takeForwardedAttachments(message);
        } else {
            setToText(recipientText(message.from));
            setSubject(hasReplyPrefix(message.subject, QStringLiteral("re:"))
                    ? message.subject
                    : QStringLiteral("Re: ") + message.subject);
            setBodyText(QStringLiteral("\n\n") + quotedOriginal(message));
            setMarkWaitingOnAfterSend(message.workflow.environment == CorrespondenceEnvironment::desk);
        }
        if (kind == Kind::replyAll) {
            std::optional<QString> ownAddress;
            for (const IMAPAccount& account : accounts)
                if (account.id == message.accountID)
                    ownAddress = account.emailAddress.toLower();
            QList<EmailAddress> candidates = message.to + message.cc;
            candidates.removeIf([&](const EmailAddress& address) {
                return ownAddress && address.address.toLower() == *ownAddress;
            });
            if (!candidates.isEmpty()) {
                setCcText(recipientText(candidates));
                setShowCcBcc(true);
            }
        }
    }

    if (followResolvedSignature())
        scheduleDraftAutosave();
    // Opened before the accounts and signatures were read (a link given at a cold start), the message
    // takes its account and signature as they arrive.
    connect(store_, &MailStore::accountsChanged, this, &ComposeModel::followLoadedAccounts);
    connect(store_, &MailStore::signaturesChanged, this, &ComposeModel::followLoadedAccounts);

    // A resumed draft that the store's list no longer holds is still the draft the user asked for.
    std::optional<ComposeDraft> saved = store_->draft(context_.id());
    if (!saved && kind == Kind::resumeDraft)
        saved = *context_.draft();
    if (saved)
        applyDraft(*saved);
}

void ComposeModel::applyDraft(const ComposeDraft& draft)
{
    fillFields(draft);
    setDraftFlags(true, hasAutosavedOnce_);
}

void ComposeModel::fillFields(const ComposeDraft& draft)
{
    if (draft.accountID)
        setSelectedAccountID(draft.accountID);
    setToText(draft.toText);
    setCcText(draft.ccText);
    setBccText(draft.bccText);
    if (!draft.ccText.isEmpty() || !draft.bccText.isEmpty())
        setShowCcBcc(true);
    setSubject(draft.subject);
    setBodyText(draft.bodyText);
    if (draft.signatureID)
        chooseSignature(draft.signatureID);
    QList<OutgoingAttachment> files;
    QList<OutgoingAttachment> images;
    for (const OutgoingAttachment& attachment : draft.attachments)
        (attachment.contentID ? images : files).append(attachment);
    setAttachments(std::move(files), std::move(images));
}

void ComposeModel::takeForwardedAttachments(const EmailMessage& message)
{
    std::optional<QString> html = message.htmlBody;
    QList<OutgoingAttachment> files;
    QList<OutgoingAttachment> images;
    for (const EmailAttachment& attachment : message.attachments) {
        OutgoingAttachment file = outgoing(attachment);
        const bool image = attachment.mimeType.startsWith(QStringLiteral("image/")) && attachment.contentID
            && !attachment.contentID->isEmpty();
        // The parse put a data URL where the HTML named the image: naming it by its Content-ID again
        // lets it travel once, beside the HTML. An image the HTML does not show is an ordinary file.
        if (html && image && html->contains(dataURL(file))) {
            html->replace(dataURL(file), QStringLiteral("cid:") + *attachment.contentID);
            file.contentID = attachment.contentID;
            images.append(std::move(file));
        } else {
            files.append(std::move(file));
        }
    }
    forwardedHTML_ = html ? std::optional(bodyOfPage(*html)) : std::nullopt;
    setAttachments(std::move(files), std::move(images));
}

void ComposeModel::setAttachments(
    QList<OutgoingAttachment> attachments, QList<OutgoingAttachment> inlineImages)
{
    if (attachments_ == attachments && inlineImages_ == inlineImages)
        return;
    attachments_ = std::move(attachments);
    inlineImages_ = std::move(inlineImages);
    emit attachmentsChanged();
    scheduleDraftAutosave();
}

QString ComposeModel::originalBodyText(const EmailMessage& message)
{
    if (message.textBody)
        return *message.textBody;
    if (message.htmlBody)
        return MIMEEngine::stripHTMLToText(*message.htmlBody);
    return message.snippet;
}

QString ComposeModel::dateText(const QDateTime& date) const
{
    return dates_->fullString(date);
}

QString ComposeModel::quotedOriginal(const EmailMessage& message) const
{
    QStringList lines = originalBodyText(message).split(u'\n');
    for (QString& line : lines)
        line.prepend(QStringLiteral("> "));
    //: the line above a quoted reply in the mail being written; %1 the original's date, %2 its sender
    return tr("On %1, %2 wrote:")
               .arg(dateText(message.date), formattedWithoutControlCharacters(message.primarySender()))
        + u'\n' + lines.join(u'\n');
}

QString ComposeModel::forwardedOriginal(const EmailMessage& message) const
{
    return QStringList {
        tr("---------- Forwarded message ----------"),
        //: a line of the forwarded message's header block in the mail being written
        tr("From: %1").arg(formattedWithoutControlCharacters(message.primarySender())),
        tr("Date: %1").arg(dateText(message.date)),
        tr("Subject: %1").arg(message.subject),
        QString(),
        originalBodyText(message),
    }
        .join(u'\n');
}

std::optional<QString> ComposeModel::forwardHTML() const
{
    const std::optional<EmailMessage> original = originalMessage();
    if (!forwardedHTML_ || !original || (formattedBody_ && formattedBody_->htmlFragmentIfFormatted()))
        return std::nullopt;
    const QString forwarded = forwardedOriginal(*original);
    if (!bodyText_.endsWith(forwarded))
        return std::nullopt;
    const QString note = bodyText_.chopped(forwarded.size());
    // The block's four header lines; the original's text after them is what its HTML shows.
    const QString header = forwarded.section(u'\n', 0, 3);
    return plainTextAsHTML(note) + QStringLiteral("<div>") + plainTextAsHTML(header)
        + QStringLiteral("<br>\n<br>\n</div>\n") + *forwardedHTML_;
}

// --- Drafts --------------------------------------------------------------------------------------

bool ComposeModel::isBlank() const
{
    return isBlankText(toText_) && isBlankText(subject_) && isBlankText(bodyText_) && attachments_.isEmpty()
        && inlineImages_.isEmpty();
}

ComposeDraft ComposeModel::currentDraft() const
{
    ComposeDraft draft;
    draft.id = context_.id();
    draft.accountID = selectedAccountID_;
    draft.toText = toText_;
    draft.ccText = ccText_;
    draft.bccText = bccText_;
    draft.subject = subject_;
    draft.bodyText = bodyText_;
    draft.signatureID = selectedSignatureID_;
    draft.attachments = attachments_ + inlineImages_;
    return draft;
}

void ComposeModel::scheduleDraftAutosave()
{
    autosaveTimer_.stop();
    if (draftDeleted_ || isBlank())
        return;
    autosaveTimer_.start();
}

void ComposeModel::flushPendingSave()
{
    if (autosaveTimer_.isActive())
        savePending(this);
}

void ComposeModel::savePending(QPointer<ComposeModel> notify)
{
    autosaveTimer_.stop();
    if (draftDeleted_ || isSending_ || !store_)
        return;
    ComposeDraft draft = currentDraft();
    draft.updatedAt = QDateTime::currentDateTimeUtc();
    saveDraft(std::move(notify), store_, std::move(draft));
}

QCoro::Task<> ComposeModel::saveDraft(
    QPointer<ComposeModel> self, QPointer<MailStore> store, ComposeDraft draft)
{
    QCoro::Task<bool> saving = store->saveComposeDraft(std::move(draft));
    const bool saved = co_await saving;
    // "Draft saved" only for a draft the cache holds; a failure is in the banner.
    if (self && saved && !self->draftDeleted_)
        self->setDraftFlags(self->didRestoreDraft_, true);
}

void ComposeModel::discardDraft()
{
    autosaveTimer_.stop();
    draftDeleted_ = true;
    setDraftFlags(false, false);
    if (store_)
        (void)store_->deleteComposeDraft(context_.id());
    setToText(QString());
    setCcText(QString());
    setBccText(QString());
    setSubject(QString());
    setBodyText(QString());
    setAttachments({}, {});
    emit dismissRequested();
}

// --- Attachments ---------------------------------------------------------------------------------

QStringList ComposeModel::attachFiles(const QStringList& paths)
{
    QStringList skipped;
    const QMimeDatabase types;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        QFile file(path);
        if (info.size() > maximumAttachmentBytes || !file.open(QIODevice::ReadOnly)) {
            skipped.append(info.fileName());
            continue;
        }
        OutgoingAttachment attachment;
        attachment.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        attachment.filename = info.fileName();
        // The type is the extension's: a name without one says nothing, whatever it is.
        const QMimeType type = types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        attachment.mimeType = info.suffix().isEmpty() || type.isDefault()
            ? QStringLiteral("application/octet-stream")
            : type.name();
        attachment.data = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            skipped.append(info.fileName());
            continue;
        }
        attachments_.append(std::move(attachment));
    }
    emit attachmentsChanged();
    scheduleDraftAutosave();
    return skipped;
}

void ComposeModel::removeAttachment(const QString& id)
{
    if (attachments_.removeIf([&](const OutgoingAttachment& attachment) { return attachment.id == id; }) == 0)
        return;
    emit attachmentsChanged();
    scheduleDraftAutosave();
}

void ComposeModel::addInlineImage(OutgoingAttachment image)
{
    bodyImageIDs_.insert(image.id);
    inlineImages_.append(std::move(image));
    emit attachmentsChanged();
    scheduleDraftAutosave();
}

// --- Sending -------------------------------------------------------------------------------------

void ComposeModel::sendNow()
{
    const std::optional<IMAPAccount> account = selectedAccount();
    if (!account || isSending_ || !store_)
        return;
    const QList<EmailAddress> to = MIMEEngine::parseAddressList(toText_);
    const QList<EmailAddress> cc = MIMEEngine::parseAddressList(ccText_);
    const QList<EmailAddress> bcc = MIMEEngine::parseAddressList(bccText_);
    const std::optional<EmailMessage> original = originalMessage();
    // The store deletes the draft once the message is accepted or queued: no save may bring it back
    // meanwhile. The form is saved again if the send fails.
    autosaveTimer_.stop();
    setIsSending(true);
    setErrorMessage(std::nullopt);
    std::optional<QString> html = formattedBody_ ? formattedBody_->htmlFragmentIfFormatted() : std::nullopt;
    if (!html)
        html = forwardHTML();
    runSend(this, store_, context_.id(), *account, to, cc, bcc, subject_.trimmed(), bodyText_, html,
        replyReferences(original), attachments_ + inlineImagesFor(html), selectedSignature(), original,
        markWaitingOnAfterSend_);
}

QList<OutgoingAttachment> ComposeModel::inlineImagesFor(const std::optional<QString>& html) const
{
    QList<OutgoingAttachment> images = inlineImages_;
    images.removeIf([&](const OutgoingAttachment& image) {
        return bodyImageIDs_.contains(image.id)
            && !html.value_or(QString()).contains(
                QStringLiteral("cid:") + image.contentID.value_or(QString()));
    });
    return images;
}

QCoro::Task<> ComposeModel::runSend(QPointer<ComposeModel> self, QPointer<MailStore> store, QString draftID,
    IMAPAccount account, QList<EmailAddress> to, QList<EmailAddress> cc, QList<EmailAddress> bcc,
    QString subject, QString body, std::optional<QString> html, QList<QString> references,
    QList<OutgoingAttachment> attachments, std::optional<EmailSignature> signature,
    std::optional<EmailMessage> original, bool markWaitingOn)
{
    const std::optional<QString> inReplyTo = original ? original->messageID : std::nullopt;
    std::optional<QString> failure;
    try {
        QCoro::Task<> sending = store->sendEmail(account, to, cc, bcc, subject, body, html, inReplyTo,
            references, attachments, signature, original, markWaitingOn, draftID);
        co_await sending;
    } catch (const std::exception& error) {
        failure = userMessageOf(error);
    }
    if (!store)
        co_return;

    if (failure) {
        // Nothing was sent or queued: the window and its draft stay, with the reason.
        if (self) {
            self->setErrorMessage(failure);
            self->setIsSending(false);
            self->scheduleDraftAutosave();
        } else {
            store->setBannerError(failure);
        }
        co_return;
    }

    // Sent or queued: the draft goes, and no later save of this window may bring it back.
    if (self) {
        self->autosaveTimer_.stop();
        self->draftDeleted_ = true;
    }
    QCoro::Task<bool> deleting = store->deleteComposeDraft(draftID);
    co_await deleting;
    if (self)
        emit self->dismissRequested();
    if (self)
        self->setIsSending(false);
}

}  // namespace kaplo
