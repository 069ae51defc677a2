// The folder, message and IDLE commands of IMAPConnection. The session itself (connecting, signing in,
// the command engine) is in IMAPConnection.cpp.

#include "IMAP/IMAPConnection.h"

#include "IMAP/IMAPError.h"
#include "Models/SendingSteps.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <limits>

namespace kaplo {

namespace {

constexpr double kFolderCommandTimeoutSeconds = 30;
constexpr double kSearchTimeoutSeconds = 45;
constexpr double kFetchTimeoutSeconds = 60;
constexpr double kStoreTimeoutSeconds = 30;
constexpr double kContinuationTimeoutSeconds = 15;
constexpr double kAppendCompletionTimeoutSeconds = 30;
constexpr double kIdleDoneTimeoutSeconds = 10;
// How often a stoppable IDLE wait looks at its stop token: the longest a stop waits for a silent server.
constexpr double kIdleStopCheckSeconds = 0.25;
constexpr qsizetype kReceiveChunkBytes = 65536;

const QString kSummaryItems = QStringLiteral(
    "(UID FLAGS INTERNALDATE RFC822.SIZE BODYSTRUCTURE BODY.PEEK[HEADER.FIELDS (SUBJECT FROM TO CC DATE "
    "MESSAGE-ID IN-REPLY-TO REFERENCES CONTENT-TYPE)] BODY.PEEK[TEXT]<0.1200>)");

// "A0012 OK IDLE terminated": the completion of any command of this connection (its tags begin with A).
bool isTaggedCompletion(const QList<IMAPToken>& response)
{
    const std::optional<IMAPConditionResponse> condition
        = IMAPResponseParser::parseConditionResponse(response);
    return condition && condition->tag.startsWith(u'A') && condition->isCompletionState();
}

// "* ENABLED QRESYNC": the server now takes QRESYNC parameters and reports expunges as VANISHED.
bool enablesQRESYNC(const QList<IMAPToken>& response)
{
    const auto upper
        = [](const IMAPToken& token) { return token.stringValue().value_or(QString()).toUpper(); };
    return response.size() >= 3 && response.first().bytes() == "*"
        && upper(response[1]) == QLatin1String("ENABLED")
        && std::any_of(response.cbegin() + 2, response.cend(),
            [&](const IMAPToken& name) { return upper(name) == QLatin1String("QRESYNC"); });
}

// 7, 3, 4, 5, 12, 10, 11, 3, 20 gives "3:5,7,10:12,20".
QString compressUIDSet(QList<quint32> uids)
{
    std::sort(uids.begin(), uids.end());
    uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
    QStringList pieces;
    for (qsizetype first = 0; first < uids.size();) {
        qsizetype last = first;
        while (last + 1 < uids.size() && uids[last + 1] == uids[last] + 1)
            ++last;
        pieces.append(last == first ? QString::number(uids[first])
                                    : QString::number(uids[first]) + u':' + QString::number(uids[last]));
        first = last + 1;
    }
    return pieces.join(u',');
}

// Flags are atoms, sent as they are; a line break would end the command and start another one.
QString flagList(const QList<QString>& flags)
{
    for (const QString& flag : flags) {
        if (flag.contains(u'\r') || flag.contains(u'\n') || flag.contains(QChar(0)))
            throw IMAPError::commandFailed(QCoreApplication::translate(
                "kaplo::IMAPError", "Text with a line break or NUL character cannot be sent to the server."));
    }
    return u'(' + QStringList(flags).join(u' ') + u')';
}

}  // namespace

QList<MailboxFolder> IMAPConnection::listFolders(const QUuid& accountID)
{
    QList<MailboxFolder> folders;
    QSet<QString> names;
    for (const QList<IMAPToken>& response :
        sendRawCommand(QStringLiteral("LIST \"\" \"*\""), kFolderCommandTimeoutSeconds)) {
        std::optional<MailboxFolder> folder = IMAPResponseParser::parseListLine(response, accountID);
        if (!folder || names.contains(folder->imapName))
            continue;
        names.insert(folder->imapName);
        folders.append(std::move(*folder));
    }
    sortFolders(folders);
    return folders;
}

IMAPFolderStatus IMAPConnection::fetchFolderStatus(const QString& imapName)
{
    const QList<QList<IMAPToken>> responses = sendRawCommand(QStringLiteral("STATUS ") + imapQuoted(imapName)
            + QStringLiteral(" (MESSAGES UNSEEN UIDVALIDITY UIDNEXT)"),
        kFolderCommandTimeoutSeconds);
    for (const QList<IMAPToken>& response : responses) {
        // The first STATUS response decides; its mailbox name is not compared with the one asked for.
        if (const auto status = IMAPResponseParser::parseStatusLine(response))
            return { status->messages.value_or(0), status->unseen.value_or(0),
                status->uidValidity.value_or(0), status->uidNext.value_or(0) };
    }
    return {};
}

IMAPFolderSelection IMAPConnection::selectFolder(
    const QString& mailbox, bool readOnly, std::optional<IMAPKnownFolderState> known)
{
    const QString condStore = supportsModSequences() ? QStringLiteral(" (CONDSTORE)") : QString();
    if (!known || known->uidValidity == 0 || known->highestModSeq <= 0
        || !supportsCapability(QStringLiteral("QRESYNC")))
        return sendSelect(mailbox, readOnly, condStore);
    // Its completion arrives among the SELECT's responses, which is where the parameters need it.
    if (!qresyncEnabled_)
        (void)holdCommand(QStringLiteral("ENABLE QRESYNC"));
    const QString parameters
        = QStringLiteral(" (QRESYNC (%1 %2))").arg(known->uidValidity).arg(known->highestModSeq);
    try {
        IMAPFolderSelection selection = sendSelect(mailbox, readOnly, parameters);
        // Under a new validity the server ignores the parameters (RFC 7162, section 3.2.5).
        selection.resynchronized
            = selection.uidValidity == known->uidValidity && selection.highestModSeq != 0;
        return selection;
    } catch (const IMAPError& error) {
        // A server that announces QRESYNC but would not enable it refuses the parameters as well.
        if (error.code() != IMAPError::Code::commandFailed || qresyncEnabled_)
            throw;
        return sendSelect(mailbox, readOnly, condStore);
    }
}

IMAPFolderSelection IMAPConnection::sendSelect(
    const QString& mailbox, bool readOnly, const QString& parameters)
{
    const QList<QList<IMAPToken>> responses
        = sendRawCommand((readOnly ? QStringLiteral("EXAMINE ") : QStringLiteral("SELECT "))
                + imapQuoted(mailbox) + parameters,
            kFolderCommandTimeoutSeconds);
    IMAPFolderSelection selection;
    selection.mailbox = mailbox;
    selection.readOnly = readOnly;
    for (const QList<IMAPToken>& response : responses) {
        if (const auto counted = IMAPResponseParser::parseNumberedResponse(response)) {
            if (counted->keyword == QLatin1String("EXISTS"))
                selection.exists = counted->number;
            else if (counted->keyword == QLatin1String("RECENT"))
                selection.recent = counted->number;
            else if (counted->keyword == QLatin1String("FETCH"))
                if (auto changed = IMAPResponseParser::parseFetchLine(response))
                    selection.changedFlags.insert(changed->uid, std::move(changed->flags));
            continue;
        }
        if (const auto vanished = IMAPResponseParser::parseVanishedLine(response)) {
            selection.vanished.append(vanished->uids);
            continue;
        }
        if (enablesQRESYNC(response)) {
            qresyncEnabled_ = true;
            continue;
        }
        const std::optional<IMAPConditionResponse> condition
            = IMAPResponseParser::parseConditionResponse(response);
        if (!condition)
            continue;
        // A code without exactly one number leaves the counter as it was.
        const auto numberOr = [&condition](quint32 current) {
            return condition->codeArguments.size() == 1
                ? condition->codeArguments.first().uint32Value().value_or(current)
                : current;
        };
        if (condition->code == QLatin1String("UIDVALIDITY"))
            selection.uidValidity = numberOr(selection.uidValidity);
        else if (condition->code == QLatin1String("UIDNEXT"))
            selection.uidNext = numberOr(selection.uidNext);
        else if (condition->code == QLatin1String("READ-ONLY"))
            selection.readOnly = true;
        else if (condition->code == QLatin1String("HIGHESTMODSEQ") && condition->codeArguments.size() == 1)
            selection.highestModSeq
                = std::max<qint64>(condition->codeArguments.first().intValue().value_or(0), 0);
        else if (condition->code == QLatin1String("NOMODSEQ"))
            selection.highestModSeq = 0;
    }
    return selection;
}

bool IMAPConnection::supportsModSequences() const
{
    // QRESYNC implies CONDSTORE (RFC 7162, section 3.2).
    return supportsCapability(QStringLiteral("CONDSTORE")) || supportsCapability(QStringLiteral("QRESYNC"));
}

QList<quint32> IMAPConnection::searchAllUIDs()
{
    return searchUIDs(QStringLiteral("ALL"));
}

QList<quint32> IMAPConnection::searchUIDs(const QString& criteria)
{
    QList<quint32> uids;
    for (const QList<IMAPToken>& response :
        sendRawCommand(QStringLiteral("UID SEARCH ") + criteria, kSearchTimeoutSeconds)) {
        if (const std::optional<QList<quint32>> found = IMAPResponseParser::parseSearchLine(response))
            uids.append(*found);
    }
    std::sort(uids.begin(), uids.end());
    return uids;
}

QList<quint32> IMAPConnection::searchUIDsContainingAll(const QStringList& words)
{
    if (words.isEmpty())
        return {};
    const auto printableASCII = [](const QString& word) {
        return std::all_of(
            word.cbegin(), word.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
    };
    const bool anyBeyondASCII = !std::all_of(words.cbegin(), words.cend(), printableASCII);
    // LITERAL- allows non-synchronising literals of up to 4096 bytes, more than a search word takes.
    const bool nonSynchronising
        = supportsCapability(QStringLiteral("LITERAL+")) || supportsCapability(QStringLiteral("LITERAL-"));
    // The command in the pieces sent one after the other: each but the last ends with the size of the
    // literal that begins the next, which goes once the server has said it may.
    QList<QByteArray> pieces { anyBeyondASCII ? "UID SEARCH CHARSET UTF-8" : "UID SEARCH" };
    for (const QString& word : words) {
        if (printableASCII(word)) {
            pieces.last() += " TEXT " + imapQuoted(word).toUtf8();
            continue;
        }
        const QByteArray literal = word.toUtf8();
        if (literal.contains('\0') || literal.contains('\r') || literal.contains('\n'))
            throw IMAPError::commandFailed(QCoreApplication::translate(
                "kaplo::IMAPError", "Text with a line break or NUL character cannot be sent to the server."));
        const QByteArray size = QByteArray::number(literal.size());
        if (nonSynchronising) {
            pieces.last() += " TEXT {" + size + "+}\r\n" + literal;
        } else {
            pieces.last() += " TEXT {" + size + '}';
            pieces.append(literal);
        }
    }

    SocketTransport& transport = connectedTransport();
    const QByteArray tag = nextTag().toUtf8();
    transport.send(std::exchange(heldCommands_, {}) + tag + ' ' + pieces.takeFirst() + "\r\n");
    TransferDeadline deadline = replyDeadline(kSearchTimeoutSeconds);
    QList<quint32> uids;
    for (;;) {
        const IMAPResponseFrame frame = readNextFrame(kSearchTimeoutSeconds, deadline);
        const QList<IMAPToken> response = tokenizeResponse(frame);
        if (takeCompletion(tag, response, frame))
            break;
        if (IMAPResponseParser::isContinuationRequest(response)) {
            if (pieces.isEmpty())
                throw IMAPError::protocolError(
                    QStringLiteral("The server asked for more of a search it had whole."));
            transport.send(pieces.takeFirst() + "\r\n");
        } else if (const std::optional<QList<quint32>> found
            = IMAPResponseParser::parseSearchLine(response)) {
            uids.append(*found);
        }
    }
    std::sort(uids.begin(), uids.end());
    return uids;
}

// Each response is read as it arrives, while the server still sends the next ones, and its tokens are
// let go at once: what a large folder's sync waits for after the last byte is the completion alone.
QList<IMAPFetchedMessage> IMAPConnection::fetchMessages(const QString& uidSet, const QString& items)
{
    QList<IMAPFetchedMessage> messages;
    try {
        runCommand(QStringLiteral("UID FETCH ") + uidSet + u' ' + items, kFetchTimeoutSeconds,
            [&](QList<IMAPToken>&& response) {
                if (auto message = IMAPResponseParser::parseFetchLine(response))
                    messages.append(std::move(*message));
            });
    } catch (const std::bad_alloc&) {
        messages.clear();
        endSessionOutOfMemory();
    }
    return messages;
}

QList<IMAPFetchedMessage> IMAPConnection::fetchSummaries(const QList<quint32>& uids)
{
    if (uids.isEmpty())
        return {};
    return fetchMessages(compressUIDSet(uids), kSummaryItems);
}

// Two commands in flight keep the server busy while a slice is stored, without making it hold more than
// the next slice's replies ready in the socket.
void IMAPConnection::fetchSummarySlices(
    const QList<QList<quint32>>& slices, const std::function<void(QList<IMAPFetchedMessage>&&)>& takeSlice)
{
    constexpr qsizetype kSlicesInFlight = 2;
    struct Slice {
        QByteArray tag;
        QSet<quint32> uids;
        QList<IMAPFetchedMessage> messages;
        qsizetype responses = 0;
        qsizetype held = 0;
        bool completed = false;
    };
    std::deque<Slice> inFlight;
    qsizetype sent = 0;
    const auto sendNextSlice = [&] {
        const QList<quint32>& uids = slices[sent++];
        Slice& slice = inFlight.emplace_back();
        slice.tag = sendCommand(QStringLiteral("UID FETCH ") + compressUIDSet(uids) + u' ' + kSummaryItems);
        slice.uids = QSet<quint32>(uids.cbegin(), uids.cend());
    };
    // Responses are told apart by their UID, so that a server that runs the two commands at once still
    // gives each slice its own; a FETCH that names no UID of either is left out, as fetchSummaries() does.
    const auto readResponse = [&](TransferDeadline& deadline) {
        const IMAPResponseFrame frame = readNextFrame(kFetchTimeoutSeconds, deadline);
        const QList<IMAPToken> response = tokenizeResponse(frame);
        for (Slice& slice : inFlight) {
            if (!slice.completed && takeCompletion(slice.tag, response, frame)) {
                slice.completed = true;
                return;
            }
        }
        std::optional<IMAPFetchedMessage> message = IMAPResponseParser::parseFetchLine(response);
        const auto owner = std::find_if(inFlight.begin(), inFlight.end(), [&](const Slice& slice) {
            return !slice.completed && message && slice.uids.contains(message->uid);
        });
        Slice& slice = owner == inFlight.end() ? inFlight.front() : *owner;
        slice.held += IMAPTokenizer::heldBytes(frame, response);
        checkCommandHolds(++slice.responses, slice.held);
        if (owner != inFlight.end())
            slice.messages.append(std::move(*message));
    };
    try {
        while (!inFlight.empty() || sent < slices.size()) {
            while (inFlight.size() < kSlicesInFlight && sent < slices.size())
                sendNextSlice();
            TransferDeadline deadline = replyDeadline(kFetchTimeoutSeconds);
            while (!inFlight.front().completed)
                readResponse(deadline);
            QList<IMAPFetchedMessage> messages = std::move(inFlight.front().messages);
            inFlight.pop_front();
            if (sent < slices.size())
                sendNextSlice();
            takeSlice(std::move(messages));
        }
    } catch (const std::bad_alloc&) {
        inFlight.clear();
        endSessionOutOfMemory();
    }
}

QHash<quint32, QList<QString>> IMAPConnection::fetchFlags(const QList<quint32>& uids)
{
    if (uids.isEmpty())
        return {};
    return fetchFlagsOf(compressUIDSet(uids), QString());
}

QHash<quint32, QList<QString>> IMAPConnection::fetchFlagsChangedSince(qint64 modSeq)
{
    return fetchFlagsOf(QStringLiteral("1:*"), QStringLiteral(" (CHANGEDSINCE %1)").arg(modSeq));
}

QHash<quint32, QList<QString>> IMAPConnection::fetchFlagsOf(const QString& uidSet, const QString& modifier)
{
    QHash<quint32, QList<QString>> flags;
    for (const QList<IMAPToken>& response :
        sendRawCommand(QStringLiteral("UID FETCH ") + uidSet + QStringLiteral(" (UID FLAGS)") + modifier,
            kStoreTimeoutSeconds)) {
        if (auto message = IMAPResponseParser::parseFetchLine(response))
            flags.insert(message->uid, message->flags);
    }
    return flags;
}

QByteArray IMAPConnection::fetchFullMessage(quint32 uid)
{
    for (const IMAPFetchedMessage& message :
        fetchMessages(QString::number(uid), QStringLiteral("(UID FLAGS BODY.PEEK[])"))) {
        if (message.uid == uid && message.fullBodyData)
            return *message.fullBodyData;
    }
    throw IMAPError::protocolError(
        QStringLiteral("Message UID ") + QString::number(uid) + QStringLiteral(" returned no body data."));
}

void IMAPConnection::appendMessage(
    const QByteArray& rawData, const QString& folder, const QList<QString>& flags)
{
    SocketTransport& transport = connectedTransport();
    const QString quotedFolder = imapQuoted(folder);
    const QString flagPart = flags.isEmpty() ? QString() : flagList(flags) + u' ';
    const QString tag = nextTag();
    transport.send((tag + QStringLiteral(" APPEND ") + quotedFolder + u' ' + flagPart + u'{'
        + QString::number(rawData.size()) + QStringLiteral("}\r\n"))
                       .toUtf8());

    const IMAPResponseFrame goAhead = readNextFrame(kContinuationTimeoutSeconds);
    if (!IMAPResponseParser::isContinuationRequest(tokenizeResponse(goAhead)))
        throw IMAPError::commandFailed(
            QStringLiteral("Server rejected APPEND: ") + goAhead.firstLineString());
    transport.send(rawData + QByteArrayLiteral("\r\n"));
    reachSendingStep(SendingStep::appendingToSent);

    TransferDeadline deadline = replyDeadline(kAppendCompletionTimeoutSeconds);
    for (;;) {
        const IMAPResponseFrame frame = readNextFrame(kAppendCompletionTimeoutSeconds, deadline);
        const QList<IMAPToken> response = tokenizeResponse(frame);
        if (response.isEmpty() || response.first().bytes() != tag.toUtf8())
            continue;
        const std::optional<IMAPConditionResponse> ending
            = IMAPResponseParser::parseConditionResponse(response);
        if (!ending || ending->condition != IMAPConditionResponse::Condition::ok)
            throw IMAPError::commandFailed(frame.firstLineString().mid(tag.size() + 1));
        return;
    }
}

void IMAPConnection::setFlags(quint32 uid, const QList<QString>& add, const QList<QString>& remove)
{
    const QString store = QStringLiteral("UID STORE ") + QString::number(uid);
    if (!add.isEmpty())
        sendRawCommand(store + QStringLiteral(" +FLAGS.SILENT ") + flagList(add), kStoreTimeoutSeconds);
    if (!remove.isEmpty())
        sendRawCommand(store + QStringLiteral(" -FLAGS.SILENT ") + flagList(remove), kStoreTimeoutSeconds);
}

IMAPMoveOutcome IMAPConnection::moveMessage(quint32 uid, const QString& targetFolder)
{
    const QString target = imapQuoted(targetFolder);
    IMAPConditionResponse completion;
    if (supportsCapability(QStringLiteral("MOVE"))) {
        // MOVE names the copy in an untagged OK before its expunge (RFC 6851), some servers in the
        // completion.
        const QList<QList<IMAPToken>> responses
            = sendRawCommand(QStringLiteral("UID MOVE ") + QString::number(uid) + u' ' + target,
                kStoreTimeoutSeconds, false, &completion);
        std::optional<quint32> copied = IMAPResponseParser::copiedUID(completion, uid);
        for (const QList<IMAPToken>& response : responses) {
            const std::optional<IMAPConditionResponse> condition
                = copied ? std::nullopt : IMAPResponseParser::parseConditionResponse(response);
            if (condition)
                copied = IMAPResponseParser::copiedUID(*condition, uid);
        }
        return { IMAPRemovalOutcome::removed, copied };
    }
    sendRawCommand(QStringLiteral("UID COPY ") + QString::number(uid) + u' ' + target, kStoreTimeoutSeconds,
        false, &completion);
    const std::optional<quint32> copied = IMAPResponseParser::copiedUID(completion, uid);
    // Some servers copy a message without its flags: a read or starred message would arrive unread and
    // plain. Its flags are set on the copy, which COPYUID names, once the original is gone.
    QList<QString> flags;
    if (copied) {
        flags = fetchFlags({ uid }).value(uid);
        flags.removeIf([](const QString& flag) {
            return flag.compare(QLatin1String("\\Recent"), Qt::CaseInsensitive) == 0
                || flag.compare(QLatin1String("\\Deleted"), Qt::CaseInsensitive) == 0;
        });
    }
    const IMAPRemovalOutcome original = deleteMessagePermanently(uid);
    if (copied && !flags.isEmpty()) {
        try {
            (void)selectFolder(targetFolder, false);
            setFlags(*copied, flags, {});
        } catch (const IMAPError& error) {
            // The message has moved all the same; a refusal costs only its marks.
            if (error.code() != IMAPError::Code::commandFailed)
                throw;
        }
    }
    return { original, copied };
}

bool IMAPConnection::hasMessage(quint32 uid)
{
    return searchUIDs(QStringLiteral("UID ") + QString::number(uid)).contains(uid);
}

QList<quint32> IMAPConnection::searchUIDsByMessageID(const QString& messageID)
{
    return searchUIDs(QStringLiteral("HEADER Message-ID ") + imapQuoted(messageID));
}

IMAPRemovalOutcome IMAPConnection::deleteMessagePermanently(quint32 uid)
{
    sendRawCommand(
        QStringLiteral("UID STORE ") + QString::number(uid) + QStringLiteral(" +FLAGS.SILENT (\\Deleted)"),
        kStoreTimeoutSeconds);
    return expungeMarkedMessage(uid);
}

void IMAPConnection::deleteAllMessages()
{
    sendRawCommand(QStringLiteral("STORE 1:* +FLAGS.SILENT (\\Deleted)"), kStoreTimeoutSeconds);
    sendRawCommand(QStringLiteral("EXPUNGE"), kStoreTimeoutSeconds);
}

// UID EXPUNGE removes exactly the one message. A plain EXPUNGE removes every message marked deleted, so
// it is sent only when no other message of the folder carries the mark.
IMAPRemovalOutcome IMAPConnection::expungeMarkedMessage(quint32 uid)
{
    if (supportsCapability(QStringLiteral("UIDPLUS"))) {
        sendRawCommand(QStringLiteral("UID EXPUNGE ") + QString::number(uid), kStoreTimeoutSeconds);
        return IMAPRemovalOutcome::removed;
    }
    const QList<quint32> marked = searchUIDs(QStringLiteral("DELETED"));
    if (std::any_of(marked.cbegin(), marked.cend(), [uid](quint32 other) { return other != uid; }))
        return IMAPRemovalOutcome::leftMarkedDeleted;
    sendRawCommand(QStringLiteral("EXPUNGE"), kStoreTimeoutSeconds);
    return IMAPRemovalOutcome::removed;
}

void IMAPConnection::startIdle()
{
    SocketTransport& transport = connectedTransport();
    transport.send((nextTag() + QStringLiteral(" IDLE\r\n")).toUtf8());
    const IMAPResponseFrame answer = readNextFrame(kContinuationTimeoutSeconds);
    if (!IMAPResponseParser::isContinuationRequest(tokenizeResponse(answer)))
        throw IMAPError::commandFailed(QStringLiteral("Server rejected IDLE: ") + answer.firstLineString());
    isIdling_ = true;
}

std::optional<IMAPIdleEvent> IMAPConnection::waitForIdleEvent(double timeoutSeconds, std::stop_token stop)
{
    if (!isIdling_)
        return std::nullopt;
    // The wait as a whole ends with its time-out, however the server spreads the bytes of a response:
    // no byte earns more time.
    TransferDeadline deadline(
        std::chrono::milliseconds(qint64(timeoutSeconds * 1000)), std::numeric_limits<qint64>::max());
    std::optional<IMAPResponseFrame> frame = stop.stop_possible()
        ? readNextFrameUnlessStopped(timeoutSeconds, stop)
        : std::optional(readNextFrame(timeoutSeconds, deadline));
    if (!frame)
        return std::nullopt;
    return IMAPResponseParser::parseIdleEvent(tokenizeResponse(*frame));
}

// readNextFrame() in short receives, so that a stop request is seen while the server stays silent.
// A receive that times out leaves the connection intact; only the whole wait's deadline is a failure.
std::optional<IMAPResponseFrame> IMAPConnection::readNextFrameUnlessStopped(
    double timeoutSeconds, const std::stop_token& stop)
{
    SocketTransport& transport = connectedTransport();
    const QDeadlineTimer deadline(qint64(timeoutSeconds * 1000));
    for (;;) {
        if (std::optional<IMAPResponseFrame> frame = streamBuffer_.nextFrame())
            return frame;
        if (stop.stop_requested())
            return std::nullopt;
        const double sliceSeconds
            = std::max(std::min(kIdleStopCheckSeconds, deadline.remainingTime() / 1000.0), 0.0);
        qsizetype received = 0;
        try {
            received = streamBuffer_.appendReceived(kReceiveChunkBytes,
                [&](char* room, qsizetype size) { return transport.receiveInto(room, size, sliceSeconds); });
        } catch (const SocketTransportError& error) {
            if (error.code() != SocketTransportError::Code::timedOut || deadline.hasExpired())
                throw;
            continue;
        } catch (const std::bad_alloc&) {
            endSessionOutOfMemory();
        }
        if (received == 0)
            throw IMAPError::connectionFailed(QStringLiteral("Empty read from server"));
    }
}

QList<IMAPIdleEvent> IMAPConnection::stopIdle()
{
    if (!isIdling_ || !transport_)
        return {};
    isIdling_ = false;
    transport_->send(QByteArrayLiteral("DONE\r\n"));
    // What the server sends before the completion is news like any other: a server that reports
    // changes only when IDLE ends, or one that found them just before DONE, never says them again.
    QList<IMAPIdleEvent> news;
    TransferDeadline deadline = replyDeadline(kIdleDoneTimeoutSeconds);
    for (;;) {
        const QList<IMAPToken> response = tokenizeResponse(readNextFrame(kIdleDoneTimeoutSeconds, deadline));
        if (isTaggedCompletion(response))
            return news;
        if (std::optional<IMAPIdleEvent> event = IMAPResponseParser::parseIdleEvent(response))
            news.append(*event);
    }
}

}  // namespace kaplo
