// Sending, the outbox that keeps what could not be sent yet, and the composer's drafts.

#include "State/MailStore.h"

#include "IMAP/IMAPSyncService.h"
#include "SMTP/MIMEBuilder.h"
#include "SMTP/SMTPError.h"
#include "State/MailStoreAdmin_p.h"
#include "State/OutboxError.h"
#include "Storage/MailDatabase.h"

#include <QCoroFuture>
#include <QScopeGuard>

#include <algorithm>
#include <memory>

namespace kaplo {

// What one attempt to send gave: the result once the server accepted the message, else the failure as
// its own type (for sorting) and its user-facing message.
struct SendAttempt {
    std::optional<SendEmailResult> result {};
    std::shared_ptr<const MailError> error {};
    QString errorMessage {};
};

namespace {

SendAttempt attemptToSend(const std::function<SendEmailResult()>& send)
{
    try {
        return { send(), nullptr, {} };
    } catch (const MailError& error) {
        return { std::nullopt, std::shared_ptr<const MailError>(error.clone()), error.userMessage() };
    } catch (const std::exception& error) {
        return { std::nullopt, nullptr, userMessageOf(error) };
    }
}

// How a failed send goes on, by the error's type and never by its text.
enum class SendFailure {
    refusedForGood,  // the server said no for good, or may have taken it: the user decides
    signInRefused,  // the user must sign in again
    serverSaidLater,  // an SMTP refusal or fault that may pass
    unreachable,  // the network, the credential store or the cache: wait for the connection
};

SendFailure sortFailure(const MailError* error)
{
    const auto* smtp = dynamic_cast<const SMTPError*>(error);
    if (!smtp)
        return SendFailure::unreachable;
    if (smtp->code() == SMTPError::Code::authenticationFailed)
        return SendFailure::signInRefused;
    return smtp->isPermanent() ? SendFailure::refusedForGood : SendFailure::serverSaidLater;
}

}  // namespace

std::optional<QString> MailStore::sentFolderName(const QUuid& accountID) const
{
    const QList<MailboxFolder> folders = foldersByAccount_.value(accountID);
    const auto sent = std::find_if(folders.cbegin(), folders.cend(),
        [](const MailboxFolder& folder) { return folder.role == FolderRole::sent; });
    return sent == folders.cend() ? std::nullopt : std::optional<QString>(sent->imapName);
}

void MailStore::reportMissingCopies(const SendEmailResult& result)
{
    QStringList missing;
    if (result.serverCopy == SendEmailResult::ServerCopy::failed)
        missing.append(tr("its copy in the Sent folder could not be filed (%1)")
                           .arg(result.serverCopyFailure.value_or(QString())));
    if (result.localCopyFailure)
        missing.append(tr("its copy on this computer could not be kept (%1)").arg(*result.localCopyFailure));
    if (!missing.isEmpty())
        setBannerError(tr("Message sent, but %1.").arg(missing.join(tr(" and "))));
}

QCoro::Task<> MailStore::reloadOutboxItems(std::optional<QList<OutboxItem>> fallback)
{
    const QPointer self(this);
    const auto loadCall = onDatabase([](MailDatabase& database) { return database.loadOutboxItems(); });
    const auto loaded = co_await loadCall;
    if (!self)
        co_return;
    if (loaded) {
        // A message on its way in a direct send is not queued, unless that send fails.
        QList<OutboxItem> queued = *loaded;
        queued.removeIf([this](const OutboxItem& item) { return sendingOutboxItemIDs_.contains(item.id); });
        setOutboxItems(queued);
    } else if (fallback) {
        setOutboxItems(*fallback);
    }
}

QCoro::Task<std::optional<QString>> MailStore::storeOutboxItem(OutboxItem item)
{
    const QPointer self(this);
    const auto saveCall = onDatabase([item](MailDatabase& database) { database.saveOutboxItem(item); });
    const auto saved = co_await saveCall;
    if (!self)
        co_return std::nullopt;
    QCoro::Task<> reloaded = reloadOutboxItems(std::nullopt);
    co_await reloaded;
    co_return saved ? std::nullopt : std::optional<QString>(saved.errorMessage());
}

QCoro::Task<SendAttempt> MailStore::attemptDelivery(IMAPAccount account, OutboxItem item, bool isQueued)
{
    const auto sendCall = QtConcurrent::run(&servicePool_,
        [&service = syncService_, account, item, isQueued, sentFolder = sentFolderName(account.id),
            save = saveSentToIMAP_] {
            return attemptToSend([&] {
                return isQueued ? service.deliverOutboxItem(account, item, sentFolder, save)
                                : service.sendEmail(account, item.draft, sentFolder, save);
            });
        });
    co_return co_await sendCall;
}

QCoro::Task<> MailStore::settleDeliveredItem(OutboxItem item, SendEmailResult result)
{
    const QPointer self(this);
    reportMissingCopies(result);
    // Without its local copy the item stayed; the message went all the same, and the banner says what
    // is missing.
    if (result.localCopyFailure) {
        const auto deleteCall
            = onDatabase([id = item.id](MailDatabase& database) { database.deleteOutboxItem(id); });
        const auto deleted = co_await deleteCall;
        if (!self)
            co_return;
        if (!deleted && result.acceptanceFailure)
            deliveredOutboxItemIDs_.insert(item.id);
    }
    refusedOutboxItemIDs_.remove(item.id);
    QCoro::Task<> reloaded = reloadOutboxItems(std::nullopt);
    co_await reloaded;
}

// --- Sending -----------------------------------------------------------------------------------------

QCoro::Task<> MailStore::sendEmail(IMAPAccount account, QList<EmailAddress> to, QList<EmailAddress> cc,
    QList<EmailAddress> bcc, QString subject, QString textBody, std::optional<QString> htmlBody,
    std::optional<QString> inReplyTo, QList<QString> references, QList<OutgoingAttachment> attachments,
    std::optional<EmailSignature> signature, std::optional<EmailMessage> originalMessage,
    bool markOriginalWaitingOn, std::optional<QString> composeDraftID)
{
    const QPointer self(this);
    ++sendsInFlight_;
    Q_EMIT workBeforeQuitChanged();
    const auto sendEnded = qScopeGuard([self] {
        if (!self)
            return;
        --self->sendsInFlight_;
        Q_EMIT self->workBeforeQuitChanged();
    });
    OutboxItem item;
    item.id = QStringLiteral("out_") + shortRandomID();
    item.accountID = account.id;
    item.draft.from = EmailAddress::make(
        account.displayName.isEmpty() ? std::nullopt : std::optional<QString>(account.displayName),
        account.emailAddress);
    item.draft.to = to;
    item.draft.cc = cc;
    item.draft.bcc = bcc;
    item.draft.subject = subject;
    item.draft.textBody = textBody;
    item.draft.htmlBody = htmlBody;
    item.draft.inReplyTo = inReplyTo;
    item.draft.references = references;
    item.draft.attachments = attachments;
    item.draft.signature = signature;
    MIMEBuilder::stampIdentity(item.draft);
    if (originalMessage)
        item.originalMessageID = originalMessage->id();
    item.markOriginalWaitingOn = markOriginalWaitingOn;
    item.createdAt = now_();
    item.composeDraftID = composeDraftID;

    // Kept before it goes out, so that a program that ends during the send sends it at its next start
    // instead of forgetting it. A cache that cannot keep it does not stop the send.
    const auto keepCall = onDatabase([item](MailDatabase& database) { database.saveOutboxItem(item); });
    const bool isQueued = static_cast<bool>(co_await keepCall);
    if (!self)
        co_return;
    if (isQueued)
        sendingOutboxItemIDs_.insert(item.id);
    QCoro::Task<SendAttempt> sending = attemptDelivery(account, item, isQueued);
    const SendAttempt attempt = co_await sending;
    if (!self)
        co_return;
    sendingOutboxItemIDs_.remove(item.id);

    if (attempt.result) {
        QCoro::Task<> settled = settleDeliveredItem(item, *attempt.result);
        co_await settled;
        if (!self)
            co_return;
        if (originalMessage && markOriginalWaitingOn) {
            // The reply may have taken a while: triage done meanwhile is the record to start from.
            const auto latestCall = onDatabase([id = originalMessage->id()](MailDatabase& database) {
                return database.loadMessageDetail(id);
            });
            const auto latest = co_await latestCall;
            if (!self)
                co_return;
            if (latest && *latest)
                originalMessage->workflow = (*latest)->workflow;
            CorrespondenceWorkflow workflow
                = onDeskWithStatus(*originalMessage, originalMessage->workflow, WorkflowStatus::waitingOn);
            workflow.reminderDate = std::nullopt;
            workflow.updatedAt = now_();
            QCoro::Task<bool> persisted = persistWorkflow(workflow, *originalMessage, false, std::nullopt);
            co_await persisted;
            if (!self)
                co_return;
        }
        if (selectedMessageDetail_) {
            const auto threadCall = onDatabase([message = *selectedMessageDetail_](MailDatabase& database) {
                return database.loadThreadMessages(message);
            });
            const auto thread = co_await threadCall;
            if (!self)
                co_return;
            setSelectedThreadMessages(thread ? *thread : QList<EmailMessage>());
        }
        showUndoToast(tr("Message sent"));
        triggerCelebration(
            CelebrationKind::mailSent, tr("Message Sent"), tr("Delivered via %1").arg(account.emailAddress));
        co_return;
    }

    const SendFailure failure = sortFailure(attempt.error.get());
    if (failure == SendFailure::refusedForGood || failure == SendFailure::signInRefused) {
        // Nothing is queued: the composer keeps the message, and its draft stays.
        if (isQueued) {
            const auto dropCall
                = onDatabase([id = item.id](MailDatabase& database) { database.deleteOutboxItem(id); });
            co_await dropCall;
        }
        attempt.error->raise();
    }

    if (isQueued) {
        // The message is the outbox's now: a draft left beside it would look unsent, and a later draft
        // of the same name must not go when the message is delivered.
        const auto releaseCall
            = onDatabase([id = item.id](MailDatabase& database) { database.releaseComposeDrafts(id); });
        co_await releaseCall;
        if (!self)
            co_return;
    }
    item.composeDraftID.reset();
    item.retryCount = 1;
    item.lastError = attempt.errorMessage;
    // A queue that cannot be written would lose the message once the composer closes: it is thrown back.
    // One kept before the send stays queued, if without its count.
    QCoro::Task<std::optional<QString>> queued = storeOutboxItem(item);
    const std::optional<QString> notQueued = co_await queued;
    if (!self)
        co_return;
    if (notQueued && !isQueued)
        throw OutboxError::notQueued(attempt.errorMessage, *notQueued);
    showUndoToast(failure == SendFailure::serverSaidLater ? tr("Saved to Outbox — will retry when connected")
                                                          : tr("Offline — queued in Outbox"));
}

// --- The outbox --------------------------------------------------------------------------------------

QCoro::Task<> MailStore::flushOutbox(OutboxFlush kind)
{
    const QPointer self(this);
    if (isFlushingOutbox_) {
        // The running flush walks the queue once more; the user's Retry Now keeps its meaning.
        if (outboxFlushRequested_ != OutboxFlush::retryNow)
            outboxFlushRequested_ = kind;
        co_return;
    }
    setFlushingOutbox(true);
    std::optional<OutboxFlush> next = kind;
    while (next) {
        outboxFlushRequested_.reset();
        QCoro::Task<> walked = walkOutbox(*next);
        co_await walked;
        if (!self)
            co_return;
        next = outboxFlushRequested_;
    }
    setFlushingOutbox(false);
}

void MailStore::setFlushingOutbox(bool flushing)
{
    isFlushingOutbox_ = flushing;
    Q_EMIT workBeforeQuitChanged();
}

QCoro::Task<> MailStore::walkOutbox(OutboxFlush kind)
{
    const QPointer self(this);
    if (!isOnline_ || outboxItems_.isEmpty())
        co_return;
    const QList<OutboxItem> queue = outboxItems_;
    for (qsizetype index = 0; index < queue.size(); ++index) {
        OutboxItem item = queue.at(index);
        if (kind == OutboxFlush::automatic && refusedOutboxItemIDs_.contains(item.id))
            continue;
        if (item.unreadable || sendingOutboxItemIDs_.contains(item.id)
            || deliveredOutboxItemIDs_.contains(item.id))
            continue;
        const std::optional<IMAPAccount> owner = account(item.accountID);
        if (!owner)
            continue;
        if (!item.draft.messageID || !item.draft.date) {
            // Queued before messages kept their identity: it is fixed now, for this try and every later one.
            MIMEBuilder::stampIdentity(item.draft);
            QCoro::Task<std::optional<QString>> stamped = storeOutboxItem(item);
            co_await stamped;
            if (!self)
                co_return;
        }
        QCoro::Task<SendAttempt> sending = attemptDelivery(*owner, item, true);
        const SendAttempt attempt = co_await sending;
        if (!self)
            co_return;

        if (attempt.result) {
            QCoro::Task<> settled = settleDeliveredItem(item, *attempt.result);
            co_await settled;
            if (!self)
                co_return;
            triggerCelebration(CelebrationKind::mailSent, tr("Outbox Delivered"), item.draft.subject);
            continue;
        }

        item.retryCount += 1;
        item.lastError = attempt.errorMessage;
        // A count that cannot be written leaves the item as it was, to be sent at the next flush.
        QCoro::Task<std::optional<QString>> counted = storeOutboxItem(item);
        co_await counted;
        if (!self)
            co_return;
        // Sent again at every flush, a refused message would be refused again; one whose delivery is
        // unknown might arrive twice. The user is told once and decides (Retry Now or delete).
        if (sortFailure(attempt.error.get()) == SendFailure::refusedForGood
            && !refusedOutboxItemIDs_.contains(item.id)) {
            refusedOutboxItemIDs_.insert(item.id);
            setBannerError(
                tr("The Outbox message “%1” was not sent: %2").arg(item.draft.subject, attempt.errorMessage));
        }
    }
}

QCoro::Task<> MailStore::deleteOutboxItem(OutboxItem item)
{
    const QPointer self(this);
    const auto deleteCall
        = onDatabase([id = item.id](MailDatabase& database) { database.deleteOutboxItem(id); });
    co_await deleteCall;
    if (!self)
        co_return;
    refusedOutboxItemIDs_.remove(item.id);
    deliveredOutboxItemIDs_.remove(item.id);
    QCoro::Task<> reloaded = reloadOutboxItems(QList<OutboxItem>());
    co_await reloaded;
}

// --- Compose drafts ----------------------------------------------------------------------------------

std::optional<ComposeDraft> MailStore::draft(const QString& id) const
{
    const auto found = std::find_if(composeDrafts_.cbegin(), composeDrafts_.cend(),
        [&](const ComposeDraft& draft) { return draft.id == id; });
    return found == composeDrafts_.cend() ? std::nullopt : std::optional<ComposeDraft>(*found);
}

QCoro::Task<bool> MailStore::saveComposeDraft(ComposeDraft draft)
{
    return changeComposeDrafts(
        [draft](MailDatabase& database) { database.saveComposeDraft(draft); }, draft.id, draft);
}

QCoro::Task<bool> MailStore::deleteComposeDraft(QString id)
{
    return changeComposeDrafts(
        [id](MailDatabase& database) { database.deleteComposeDraft(id); }, id, std::nullopt);
}

QCoro::Task<bool> MailStore::changeComposeDrafts(
    std::function<void(MailDatabase&)> write, QString id, std::optional<ComposeDraft> saved)
{
    const QPointer self(this);
    const auto writeCall = onDatabase(std::move(write));
    const auto written = co_await writeCall;
    if (!self || !succeeded(written))
        co_return false;
    // The list follows the write as it was made: reading every draft back, with the bytes of its
    // files, after each pause in the typing would cost more than the save itself.
    QList<ComposeDraft> drafts = composeDrafts_;
    drafts.removeIf([&](const ComposeDraft& draft) { return draft.id == id; });
    if (saved) {
        const auto newer = std::find_if(drafts.cbegin(), drafts.cend(),
            [&](const ComposeDraft& draft) { return draft.updatedAt <= saved->updatedAt; });
        drafts.insert(newer - drafts.cbegin(), *saved);
    }
    setComposeDrafts(drafts);
    co_return true;
}

}  // namespace kaplo
