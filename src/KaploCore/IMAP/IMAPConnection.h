#pragma once

#include "IMAP/IMAPParser.h"
#include "Models/AccountModels.h"
#include "Networking/SocketTransport.h"
#include "Networking/TransferDeadline.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace kaplo {

// What SELECT or EXAMINE reported about the folder it opened; a value the server did not send is 0.
struct IMAPFolderSelection {
    // The name as passed to selectFolder().
    QString mailbox;
    qint64 exists = 0;
    qint64 recent = 0;
    quint32 uidValidity = 0;
    quint32 uidNext = 0;
    // EXAMINE, or an untagged [READ-ONLY] response code.
    bool readOnly = false;
    // The folder's [HIGHESTMODSEQ] on a server with CONDSTORE: it grows with every change of the folder's
    // messages or flags. 0 without CONDSTORE, or for a folder that keeps no such numbers ([NOMODSEQ]).
    qint64 highestModSeq = 0;
    // Set when the server answered the QRESYNC parameters of selectFolder(): it then reported every change
    // since the known state in the responses to the SELECT itself, and nothing else changed.
    bool resynchronized = false;
    // With `resynchronized`: the UIDs expunged since (VANISHED (EARLIER)), which may name UIDs this client
    // never saw, and the flags of every message changed or added since, by UID.
    QList<IMAPUIDRange> vanished;
    QHash<quint32, QList<QString>> changedFlags;
};

// What a client knew of a folder after its last complete sync, for a SELECT that asks what changed since.
struct IMAPKnownFolderState {
    quint32 uidValidity = 0;
    qint64 highestModSeq = 0;
};

// A folder's counters from STATUS; a counter the server left out is 0.
struct IMAPFolderStatus {
    qint64 messages = 0;
    qint64 unseen = 0;
    quint32 uidValidity = 0;
    quint32 uidNext = 0;

    bool operator==(const IMAPFolderStatus&) const = default;
};

// How moving (without MOVE) or permanently deleting a message left the original.
enum class IMAPRemovalOutcome {
    removed,
    // The message carries \Deleted but is still in the folder. Without UIDPLUS the only way to remove
    // it is a plain EXPUNGE, which would also erase every other message marked deleted there (perhaps
    // by another client, perhaps still to be undone), so it was not sent.
    leftMarkedDeleted,
};

// Where moving a message left it and its copy.
struct IMAPMoveOutcome {
    IMAPRemovalOutcome original = IMAPRemovalOutcome::removed;
    // The copy's UID in the target folder, when the server named it (UIDPLUS's COPYUID).
    std::optional<quint32> targetUID {};

    bool operator==(const IMAPMoveOutcome&) const = default;
};

// What one command may hold and how long a reply may take, so that a hostile server (or, before
// STARTTLS, anyone on the path) can neither drive the client out of memory nor keep it waiting for ever.
// Tests shrink them.
struct IMAPSessionLimits {
    // The responses kept until a command's tagged completion, in number and in bytes (their tokens
    // counted in: see IMAPTokenizer::kTokenCostBytes): generous for a FETCH of the flags of a million
    // messages, or of a whole message with large attachments. The tokens of any one response, the
    // greeting's too, take at most the same number of bytes.
    qsizetype maxResponsesPerCommand = 1'000'000;
    qsizetype maxBytesPerCommand = IMAPStreamBuffer::kDefaultMaxResponseBytes;
    // Beside the time-out of each read, a whole reply must arrive within `replyDeadline` plus a second
    // for every `slowestBytesPerSecond` bytes it brought, so that large literals on a slow line arrive.
    std::chrono::milliseconds replyDeadline = std::chrono::minutes(2);
    qint64 slowestBytesPerSecond = 16 * 1024;
};

// One IMAP4rev1 session with one server: connect (TLS from the start, STARTTLS or plain), learn the
// capabilities, sign in with LOGIN or AUTHENTICATE XOAUTH2, run tagged commands one at a time, log out.
// Sessions are short-lived: callers make one per operation and call disconnect() on every exit path.
//
// Blocking. One thread uses a session at a time, and a connected session stays on the thread that
// connected it. Failures are IMAPError, or the transport's SocketTransportError unchanged. A reply
// that does not fit in memory ends the session with IMAPError::protocolError.
class IMAPConnection {
public:
    IMAPConnection(QString host, quint16 port, IMAPSecurityMode security,
        SocketTransportFactory transportFactory = socketTransportFactory(), IMAPSessionLimits limits = {});
    ~IMAPConnection();
    IMAPConnection(const IMAPConnection&) = delete;
    IMAPConnection& operator=(const IMAPConnection&) = delete;

    // Connects, reads the greeting, upgrades with STARTTLS when the security mode asks for it, and
    // signs in: LOGIN with the password, or XOAUTH2 with the password as the access token.
    void connectAndAuthenticate(const QString& username, const QString& password, MailAuthMethod authMethod);
    // Ends IDLE when idling (waiting for its completion), sends LOGOUT and closes the transport without
    // waiting for the answer. Never fails.
    void disconnect() noexcept;
    // Whether the server announced the capability; the name is compared in upper case.
    [[nodiscard]] bool supportsCapability(const QString& name) const;

    // Folder commands. Mailbox names are sent quoted, exactly as the server listed them.

    // LIST "" "*": the account's folders in folder order, each name once, counters 0.
    [[nodiscard]] QList<MailboxFolder> listFolders(const QUuid& accountID);
    [[nodiscard]] IMAPFolderStatus fetchFolderStatus(const QString& imapName);
    // SELECT, or EXAMINE when read-only; the folder then is the one the message commands act on. On a
    // server with CONDSTORE, with its CONDSTORE parameter, which brings the folder's HIGHESTMODSEQ. Given
    // the `known` state, on a server with QRESYNC, with QRESYNC parameters instead (after ENABLE QRESYNC,
    // sent in the same write): the server then lists what changed since in its answer.
    IMAPFolderSelection selectFolder(
        const QString& mailbox, bool readOnly, std::optional<IMAPKnownFolderState> known = std::nullopt);
    // CONDSTORE (RFC 7162): the server numbers every change of a folder, so that a client can ask for
    // the changes since the last number it saw.
    [[nodiscard]] bool supportsModSequences() const;

    // Message commands, by UID in the selected folder.

    // Every UID of the folder, ascending.
    [[nodiscard]] QList<quint32> searchAllUIDs();
    // Flags, dates, size, structure, the main header fields and the first 1200 bytes of text, without
    // setting \Seen; in the server's order. An empty list sends nothing.
    [[nodiscard]] QList<IMAPFetchedMessage> fetchSummaries(const QList<quint32>& uids);
    // fetchSummaries() of each slice in turn, each slice's messages handed to `takeSlice` once its command
    // has completed, in slice order. The FETCH of the next slice is on its way before a slice is handed
    // over, so that the server reads and sends it while the client stores the one before. When a slice
    // fails or `takeSlice` throws, that FETCH is still under way: the session can then only be
    // disconnected.
    void fetchSummarySlices(const QList<QList<quint32>>& slices,
        const std::function<void(QList<IMAPFetchedMessage>&&)>& takeSlice);
    [[nodiscard]] QHash<quint32, QList<QString>> fetchFlags(const QList<quint32>& uids);
    // On a server with CONDSTORE: the flags of every message of the folder changed since `modSeq` (a
    // HIGHESTMODSEQ), by UID (UID FETCH 1:* (FLAGS) (CHANGEDSINCE modSeq)).
    [[nodiscard]] QHash<quint32, QList<QString>> fetchFlagsChangedSince(qint64 modSeq);
    // The raw message, without setting \Seen; a protocolError when the server sends no body for it.
    [[nodiscard]] QByteArray fetchFullMessage(quint32 uid);
    // APPEND with a synchronising literal: the message is sent only after the server's go-ahead.
    void appendMessage(const QByteArray& rawData, const QString& folder, const QList<QString>& flags);
    // UID STORE +FLAGS.SILENT, then -FLAGS.SILENT; an empty list sends nothing.
    void setFlags(quint32 uid, const QList<QString>& add, const QList<QString>& remove);
    // Whether the selected folder still holds the message (UID SEARCH UID).
    [[nodiscard]] bool hasMessage(quint32 uid);
    // The UIDs of the messages whose Message-ID header holds `messageID`, ascending.
    [[nodiscard]] QList<quint32> searchUIDsByMessageID(const QString& messageID);
    // The UIDs of the messages whose header or text holds every one of the words (UID SEARCH TEXT
    // for each), ascending; none for no word. A word beyond ASCII goes as a UTF-8 literal with
    // CHARSET UTF-8: non-synchronising where the server offers LITERAL+ or LITERAL-, else after the
    // server's go-ahead for each.
    [[nodiscard]] QList<quint32> searchUIDsContainingAll(const QStringList& words);
    // UID MOVE where offered; otherwise COPY, then the original is marked deleted and expunged, and
    // the copy that COPYUID names is given the original's flags, for servers that copy without them:
    // the target folder is then the one selected.
    IMAPMoveOutcome moveMessage(quint32 uid, const QString& targetFolder);
    // Marks the message deleted and expunges it.
    IMAPRemovalOutcome deleteMessagePermanently(quint32 uid);
    // Marks every message of the selected folder deleted and expunges the folder: what emptying a
    // trash folder asks for, so a plain EXPUNGE takes nothing the user meant to keep.
    void deleteAllMessages();

    // IDLE on the selected folder. While idling only waitForIdleEvent() and stopIdle() may be used.
    void startIdle();
    // Reads one response and says what it means; nothing for any other line (keep-alives), and nothing
    // without reading when not idling. Read failures, the time-out included, reach the caller. A stop
    // request on `stop` ends the wait early with nothing; the session stays usable for stopIdle().
    std::optional<IMAPIdleEvent> waitForIdleEvent(double timeoutSeconds, std::stop_token stop = {});
    // DONE, then reads responses up to the tagged completion, whatever its status, and returns what
    // those before it mean, as waitForIdleEvent() reads them.
    QList<IMAPIdleEvent> stopIdle();

private:
    // Runs one tagged command and returns the tokens of the responses that came before its tagged
    // completion. With `answerContinuations`, continuation requests ("+") are answered with an empty line
    // and not returned: a refused SASL exchange then ends with the server's tagged NO. `completion`, when
    // given, receives the tagged OK (where COPY's COPYUID stands).
    QList<QList<IMAPToken>> sendRawCommand(const QString& command, double timeoutSeconds,
        bool answerContinuations = false, IMAPConditionResponse* completion = nullptr);
    // sendRawCommand(), handing each response to `takeResponse` as soon as it has arrived instead of
    // returning them all at the end. An allocation failure (std::bad_alloc) reaches the caller, which
    // ends the session with endSessionOutOfMemory() once it has let go of what it took.
    void runCommand(const QString& command, double timeoutSeconds,
        const std::function<void(QList<IMAPToken>&&)>& takeResponse, bool answerContinuations = false,
        IMAPConditionResponse* completion = nullptr);
    // The tokens of one response, which may take as much memory as one command may hold.
    [[nodiscard]] QList<IMAPToken> tokenizeResponse(const IMAPResponseFrame& frame) const;
    // Sends the command under a new tag, in one write after the commands held back, and returns the tag.
    QByteArray sendCommand(const QString& command);
    // Tags the command and holds it back to go out with the next one sent, in the same write, and
    // returns the tag. Written one after the other, the second would wait on the wire for the first to
    // be acknowledged (Nagle's algorithm holds a short segment back meanwhile), a round trip.
    QString holdCommand(const QString& command);
    // The completion of the command tagged `tag`: an OK's capabilities are taken in, a NO or BAD fails
    // the command. None when `response` is not that command's completion.
    std::optional<IMAPConditionResponse> takeCompletion(
        const QByteArray& tag, const QList<IMAPToken>& response, const IMAPResponseFrame& frame);
    // Fails the command once the responses it keeps go beyond the limits.
    void checkCommandHolds(qsizetype responses, qsizetype bytes) const;
    // The next response, within the read time-out and the reply's deadline.
    IMAPResponseFrame readNextFrame(double timeoutSeconds, TransferDeadline& deadline);
    // The next response as a reply of its own.
    IMAPResponseFrame readNextFrame(double timeoutSeconds);
    // The deadline of a reply whose reads wait `readTimeoutSeconds` each: the limit's, but no more than
    // four such waits, so that a short goodbye stays short.
    [[nodiscard]] TransferDeadline replyDeadline(double readTimeoutSeconds) const;
    // Drops the connection and its buffered bytes after an allocation failure, and says why.
    [[noreturn]] void endSessionOutOfMemory();
    // Adds the names that a CAPABILITY response or a [CAPABILITY] response code announces.
    void extractCapabilities(const QList<IMAPToken>& response);

    void readGreeting();
    void startTLS();
    void refreshCapabilities();
    void signIn(const QString& username, const QString& password, MailAuthMethod authMethod);
    [[nodiscard]] QString nextTag();
    SocketTransport& connectedTransport() const;

    const QString host_;
    const quint16 port_;
    const IMAPSecurityMode security_;
    const SocketTransportFactory transportFactory_;
    const IMAPSessionLimits limits_;
    std::unique_ptr<SocketTransport> transport_;
    IMAPStreamBuffer streamBuffer_;
    QByteArray heldCommands_;
    int tagCounter_ = 0;
    QSet<QString> capabilities_;

    // Folder and message commands.
    IMAPRemovalOutcome expungeMarkedMessage(quint32 uid);
    // SELECT or EXAMINE with `parameters` (empty, or with their leading space).
    IMAPFolderSelection sendSelect(const QString& mailbox, bool readOnly, const QString& parameters);
    bool qresyncEnabled_ = false;
    [[nodiscard]] QList<quint32> searchUIDs(const QString& criteria);
    [[nodiscard]] QList<IMAPFetchedMessage> fetchMessages(const QString& uidSet, const QString& items);
    // UID FETCH of the flags of `uidSet`, with `modifier` (empty, or with its leading space).
    [[nodiscard]] QHash<quint32, QList<QString>> fetchFlagsOf(const QString& uidSet, const QString& modifier);
    std::optional<IMAPResponseFrame> readNextFrameUnlessStopped(
        double timeoutSeconds, const std::stop_token& stop);
    bool isIdling_ = false;
};

// The quoted-string form of a command argument: in double quotes, backslashes doubled, then double
// quotes escaped. CR, LF and NUL cannot appear in a quoted string, and would end or split the command
// line: such text is refused with IMAPError::commandFailed instead of being sent.
[[nodiscard]] QString imapQuoted(const QString& text);

}  // namespace kaplo
