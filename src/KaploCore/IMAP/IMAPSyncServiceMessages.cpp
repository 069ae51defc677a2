/*
 * Builds EmailMessage values from fetched IMAP data in two stages and keeps no state between
 * calls. buildSummaryMessage makes a first version from headers, flags and a short peek of the
 * body, with a snippet and a proposed workflow. mergeFullBody later lays the parsed full message
 * over such a version. Two independent list helpers set or clear a flag and cut a UID list into
 * successive slices.
 */
#include "IMAP/IMAPSyncService_p.h"

#include "Models/CorrespondenceAnalyzer.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace kaplo::SyncMessages {

namespace {

// Only the amount and the reference come from the analysis; desk and visibility come from the
// account, and status and responsibility start at fixed values.
CorrespondenceWorkflow proposedWorkflow(const IMAPAccount& account, CorrespondenceEnvironment environment,
    const CorrespondenceAnalysis& analysis, const QDateTime& date)
{
    CorrespondenceWorkflow workflow;
    workflow.deskID = account.deskID;
    workflow.environment = environment;
    workflow.status = WorkflowStatus::actionRequired;
    workflow.visibility = account.defaultIncomingVisibility;
    workflow.responsibility = ResponsibilityScope::unassigned;
    workflow.extractedAmount = analysis.extractedAmount;
    workflow.extractedReference = analysis.extractedReference;
    workflow.updatedAt = date;
    return workflow;
}

// The snippet of a summary: the text of the peek (see previewText), or when its structure is unknown
// the peek guessed at.
QString previewSnippet(const IMAPFetchedMessage& fetched, const std::optional<QString>& previewText)
{
    // Tests for presence, not content: a peek that was read but is empty gives a snippet from the
    // empty text and no guess.
    if (previewText)
        return MIMEEngine::makeSnippet(*previewText, MIMEEngine::snippetLength);
    // A character cut by the peek's byte limit reads as U+FFFD.
    return makeFastPreviewSnippet(QString::fromUtf8(fetched.previewData.value_or(QByteArray())));
}

}  // namespace

EmailMessage buildSummaryMessage(const IMAPFetchedMessage& fetched, const IMAPAccount& account,
    const QString& folderName, CorrespondenceEnvironment environment)
{
    // Handed to the header parser as its fallback date; the current time serves only when the
    // fetch has no internal date.
    const QDateTime fallbackDate = fetched.internalDate.value_or(QDateTime::currentDateTimeUtc());
    const MIMEEngine::HeaderSummary summary
        = MIMEEngine::parseHeaderSummary(fetched.headerData.value_or(QByteArray()), fallbackDate);
    // IMAP flags ignore letter case, so the lookups below use lowered copies while message.flags
    // keeps the server's spelling.
    QSet<QString> lowered;
    for (const QString& flag : fetched.flags)
        lowered.insert(flag.toLower());
    // The peek read as the MIME structure that the header and the body structure name.
    const std::optional<QString> previewText = MIMEEngine::peekText(
        fetched.previewData.value_or(QByteArray()), summary.contentType, fetched.bodyTransferEncoding);
    const QString snippet = previewSnippet(fetched, previewText);

    EmailMessage message;
    message.accountID = account.id;
    message.folderName = folderName;
    message.uid = fetched.uid;
    message.messageID = summary.messageID;
    message.inReplyTo = summary.inReplyTo;
    message.references = summary.references;
    message.threadID = MIMEEngine::computeThreadID(summary.messageID, summary.inReplyTo, summary.references);
    message.subject = summary.subject;
    message.from = summary.from;
    message.to = summary.to;
    message.cc = summary.cc;
    message.date = summary.date;
    message.snippet = snippet;
    message.isRead = lowered.contains(QStringLiteral("\\seen"));
    message.isFlagged = lowered.contains(QStringLiteral("\\flagged"));
    message.isAnswered = lowered.contains(QStringLiteral("\\answered"));
    message.hasAttachments = fetched.hasAttachmentsFromStructure || summary.hasLikelyAttachments;
    message.sizeBytes = fetched.sizeBytes;
    message.flags = fetched.flags;
    message.rawHeaders = summary.rawHeaders;
    message.previewText = previewText;
    // The analysis sees just the subject and the snippet, as no full body is at hand, and
    // updatedAt takes the message's date.
    message.workflow = proposedWorkflow(account, environment,
        CorrespondenceAnalyzer::analyze(summary.subject, snippet, std::nullopt), summary.date);
    return message;
}

QString makeFastPreviewSnippet(const QString& preview)
{
    if (preview.isEmpty())
        return {};
    QString text = preview;
    // A peek of a multipart message starts with the first part's boundary line and header block.
    if (text.startsWith(QLatin1String("--"))) {
        // For example "--b, headers, blank line, Hello, blank line, World" gives three pieces;
        // dropping the first leaves "Hello World". Without a blank line the text stays whole.
        QStringList pieces = text.split(QStringLiteral("\r\n\r\n"));
        if (pieces.size() >= 2) {
            pieces.removeFirst();
            text = pieces.join(u' ');
        }
    }
    // The lowered copy serves the tag search only; the stripping works on the text in its original
    // case.
    const QString lowered = text.toLower();
    if (lowered.contains(QLatin1String("<html")) || lowered.contains(QLatin1String("<div"))
        || lowered.contains(QLatin1String("<p")))
        text = MIMEEngine::stripHTMLToText(text);
    else if (text.contains(QLatin1String("=3D")) || text.contains(QLatin1String("=\r\n")))
        text = QString::fromUtf8(MIMEEngine::decodeQuotedPrintable(text.toUtf8()));
    return MIMEEngine::makeSnippet(text, MIMEEngine::snippetLength);
}

// Subject, To, Cc, date and bodies are replaced even by empty values, while an empty sender, ID,
// reference list or snippet leaves the earlier one. UID, flags and workflow stay as they were.
EmailMessage mergeFullBody(EmailMessage message, const ParsedMIMEContent& parsed)
{
    message.subject = parsed.subject;
    if (!parsed.from.isEmpty())
        message.from = parsed.from;
    message.to = parsed.to;
    message.cc = parsed.cc;
    message.date = parsed.date;
    if (parsed.messageID)
        message.messageID = parsed.messageID;
    if (parsed.inReplyTo)
        message.inReplyTo = parsed.inReplyTo;
    if (!parsed.references.isEmpty())
        message.references = parsed.references;
    // Must follow the merging of the three fields above, so that identifiers kept from the summary
    // still count.
    message.threadID = MIMEEngine::computeThreadID(message.messageID, message.inReplyTo, message.references);
    if (!parsed.snippet.isEmpty())
        message.snippet = parsed.snippet;
    message.textBody = parsed.textBody;
    message.htmlBody = parsed.htmlBody;
    message.rawHeaders = parsed.rawHeaders;
    message.attachments = parsed.attachments;
    // Replaces the summary's estimate: a message whose sole attachment is an inline image ends up
    // as false.
    message.hasAttachments = std::any_of(parsed.attachments.cbegin(), parsed.attachments.cend(),
        [](const EmailAttachment& attachment) { return !attachment.isInline; });
    message.bodyLoaded = true;
    return message;
}

// Drops every spelling of the flag before adding it, so setting it twice leaves one entry, now at
// the end.
QList<QString> withFlag(const QList<QString>& flags, const QString& flag, bool on)
{
    QList<QString> result;
    for (const QString& existing : flags) {
        if (existing.compare(flag, Qt::CaseInsensitive) != 0)
            result.append(existing);
    }
    if (on)
        result.append(flag);
    return result;
}

// Needs ascending UIDs and a size of at least 1. With 3, 5, 8 and size 2, resuming after 0 gives
// 3, 5 and resume point 5; the next call gives 8 and resume point 0, which starts over.
RotationSlice nextRotationSlice(const QList<quint32>& uids, quint32 resumeAfter, qsizetype size)
{
    // Searches by value, so the UID resumed after may have vanished from the list meanwhile.
    auto from = std::upper_bound(uids.cbegin(), uids.cend(), resumeAfter);
    if (from == uids.cend())
        from = uids.cbegin();
    const auto to = from + std::min<qsizetype>(size, uids.cend() - from);
    RotationSlice slice { QList<quint32>(from, to), 0 };
    if (to != uids.cend())
        slice.resumeAfter = slice.uids.last();
    return slice;
}

}  // namespace kaplo::SyncMessages
