// Sending: SMTP submission, the server's Sent copy and the local copy shown at once.

#include "IMAP/IMAPSyncService.h"

#include "MIME/MIMEEngine.h"
#include "Models/SendingSteps.h"
#include "SMTP/MIMEBuilder.h"
#include "SMTP/SMTPConnection.h"
#include "Storage/MailDatabase.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <limits>

namespace kaplo {

namespace {

// The envelope recipients: To, then Cc, then Bcc, each address once (its first occurrence), compared
// as text so that letter case counts. Display names are not part of the envelope.
QList<QString> distinctRecipients(const OutgoingMessageDraft& draft)
{
    QList<QString> recipients;
    QSet<QString> seen;
    for (const QList<EmailAddress>* list : { &draft.to, &draft.cc, &draft.bcc }) {
        for (const EmailAddress& address : *list) {
            if (!seen.contains(address.address)) {
                seen.insert(address.address);
                recipients.append(address.address);
            }
        }
    }
    return recipients;
}

// The local UID after `uid`, staying within the local range.
quint32 nextLocalUID(quint32 uid)
{
    return uid == std::numeric_limits<quint32>::max() ? firstLocalUID : uid + 1;
}

// A local UID from the clock (tenths of a second in the low 31 bits), never one this process gave
// before, so that two sends within one tenth of a second keep two copies.
quint32 clockLocalUID()
{
    static std::atomic<quint32> lastIssued { 0 };
    const auto tenths = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch() / 100);
    const quint32 fromClock = firstLocalUID | static_cast<quint32>(tenths & 0x7FFFFFFFU);
    quint32 last = lastIssued.load();
    quint32 issued = 0;
    do {
        issued = fromClock > last ? fromClock : nextLocalUID(last);
    } while (!lastIssued.compare_exchange_weak(last, issued));
    return issued;
}

EmailMessage makeLocalCopy(const IMAPAccount& account, const OutgoingMessageDraft& draft,
    const BuiltMIMEMessage& built, const std::optional<QString>& sentFolderName)
{
    EmailMessage copy;
    copy.accountID = account.id;
    copy.folderName = sentFolderName.value_or(QStringLiteral("Sent"));
    copy.uid = clockLocalUID();
    copy.messageID = built.messageID;
    copy.inReplyTo = draft.inReplyTo;
    copy.references = draft.references;
    copy.threadID = MIMEEngine::computeThreadID(built.messageID, draft.inReplyTo, draft.references);
    copy.subject = draft.subject.isEmpty() ? QStringLiteral("(No Subject)") : draft.subject;
    copy.from = { draft.from };
    copy.to = draft.to;
    copy.cc = draft.cc;
    copy.date = built.date;
    copy.snippet = MIMEEngine::makeSnippet(draft.textBody, MIMEEngine::snippetLength);
    copy.isRead = true;
    copy.hasAttachments = std::any_of(draft.attachments.cbegin(), draft.attachments.cend(),
        [](const OutgoingAttachment& attachment) { return !attachment.contentID; });
    copy.sizeBytes = built.rawData.size();
    copy.bodyLoaded = true;
    copy.textBody = draft.textBody;
    copy.htmlBody = built.htmlBody;
    for (const OutgoingAttachment& attachment : draft.attachments) {
        copy.attachments.append({ QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
            attachment.filename, attachment.mimeType, attachment.data.size(), attachment.contentID,
            attachment.contentID.has_value(), attachment.data });
    }
    copy.workflow.deskID = account.deskID;
    copy.workflow.environment = CorrespondenceEnvironment::cabinet;
    copy.workflow.status = WorkflowStatus::actionRequired;
    copy.workflow.visibility = account.defaultIncomingVisibility;
    copy.workflow.responsibility = ResponsibilityScope::unassigned;
    copy.workflow.updatedAt = built.date;
    return copy;
}

}  // namespace

SendEmailResult IMAPSyncService::sendEmail(const IMAPAccount& account, const OutgoingMessageDraft& draft,
    const std::optional<QString>& sentFolderName, bool saveToSentFolder)
{
    return deliver(account, draft, std::nullopt, false, sentFolderName, saveToSentFolder);
}

SendEmailResult IMAPSyncService::deliverOutboxItem(const IMAPAccount& account, const OutboxItem& item,
    const std::optional<QString>& sentFolderName, bool saveToSentFolder)
{
    return deliver(
        account, item.draft, item.id, item.acceptedAt.has_value(), sentFolderName, saveToSentFolder);
}

SendEmailResult IMAPSyncService::deliver(const IMAPAccount& account, const OutgoingMessageDraft& draft,
    const std::optional<QString>& outboxItemID, bool acceptedBefore,
    const std::optional<QString>& sentFolderName, bool saveToSentFolder)
{
    SendEmailResult result;
    std::optional<SMTPConnection> smtp;
    const BuiltMIMEMessage built = acceptedBefore ? MIMEBuilder::build(draft) : submit(account, draft, smtp);

    // The server has accepted the message: from here on nothing is thrown, or the caller would queue
    // it and send it a second time. The acceptance is kept before anything else, so that a program
    // ending at any later moment finishes the message instead of sending it again.
    if (outboxItemID && !acceptedBefore) {
        try {
            database_->markOutboxItemAccepted(*outboxItemID, QDateTime::currentDateTimeUtc());
            reachSendingStep(SendingStep::acceptanceStored);
        } catch (const std::exception& error) {
            result.acceptanceFailure = QString::fromUtf8(error.what());
        }
    }
    if (smtp)
        smtp->disconnect();
    result.sentCopy = makeLocalCopy(account, draft, built, sentFolderName);
    if (!saveToSentFolder)
        result.serverCopy = SendEmailResult::ServerCopy::notRequested;
    else if (!sentFolderName)
        result.serverCopy = SendEmailResult::ServerCopy::noSentFolder;
    else
        appendToSentFolder(account, built, *sentFolderName, acceptedBefore, result);
    reachSendingStep(SendingStep::serverCopyDone);
    storeLocalCopy(result, outboxItemID);
    return result;
}

BuiltMIMEMessage IMAPSyncService::submit(
    const IMAPAccount& account, const OutgoingMessageDraft& draft, std::optional<SMTPConnection>& smtp) const
{
    const QString credential = resolveCredential(account);
    const BuiltMIMEMessage built = MIMEBuilder::build(draft);
    const QList<QString> recipients = distinctRecipients(draft);
    if (recipients.isEmpty())
        throw SMTPError::commandRejected(
            501, QCoreApplication::translate("kaplo::SMTPError", "At least one recipient is required."));

    // A failure leaves the connection to its destructor, which closes it without QUIT. After the
    // acceptance the goodbye waits until the acceptance is kept.
    smtp.emplace(account.smtpHost, account.smtpPort, account.smtpSecurity, settings_.transportFactory);
    smtp->connectAndAuthenticate(account.smtpSignInName(), credential, account.authMethod);
    smtp->sendMessage(draft.from.address, recipients, built.rawData);
    return built;
}

void IMAPSyncService::appendToSentFolder(const IMAPAccount& account, const BuiltMIMEMessage& built,
    const QString& folderName, bool mayBeFiledAlready, SendEmailResult& result) const
{
    try {
        // The credential is resolved afresh: an access token may have run out during a long upload.
        IMAPSession session = openSession(account);
        // A send cut short may have filed the copy before it ended.
        const bool filed = mayBeFiledAlready
            && (session->selectFolder(folderName, true),
                !session->searchUIDsByMessageID(built.messageID).isEmpty());
        if (!filed)
            session->appendMessage(built.rawData, folderName, { QStringLiteral("\\Seen") });
        session.close();
        result.serverCopy = SendEmailResult::ServerCopy::appended;
    } catch (const std::exception& error) {
        result.serverCopy = SendEmailResult::ServerCopy::failed;
        result.serverCopyFailure = QString::fromUtf8(error.what());
    }
}

void IMAPSyncService::storeLocalCopy(
    SendEmailResult& result, const std::optional<QString>& outboxItemID) const
{
    EmailMessage& copy = result.sentCopy;
    try {
        // A copy made by another run of the application within the same tenth of a second, or a
        // clock set back, must not replace the row of another message.
        const QSet<quint32> taken = database_->cachedUIDs(copy.accountID, copy.folderName);
        while (taken.contains(copy.uid))
            copy.uid = nextLocalUID(copy.uid);
        database_->fileSentMessage(copy, outboxItemID);
    } catch (const std::exception& error) {
        result.localCopyFailure = QString::fromUtf8(error.what());
    }
}

}  // namespace kaplo
