#pragma once

#include "Models/FolderModels.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <optional>

namespace kaplo {

// One complete server response: its first line, and for every literal that a line announces
// ("{n}" or "{n+}" at the line's end) the literal's bytes followed by the line that continues it.
struct IMAPResponseFrame {
    struct Segment {
        enum class Kind { line, literal };

        static Segment line(QByteArray bytes) { return { Kind::line, std::move(bytes) }; }
        static Segment literal(QByteArray bytes) { return { Kind::literal, std::move(bytes) }; }

        Kind kind = Kind::line;
        // A line without its CR LF, or the exact bytes of a literal.
        QByteArray bytes;

        bool operator==(const Segment&) const = default;
    };

    QList<Segment> segments;

    // The first line as text (UTF-8, invalid sequences replaced); empty when the frame has no first line.
    [[nodiscard]] QString firstLineString() const;

    bool operator==(const IMAPResponseFrame&) const = default;
};

// Collects the bytes received from the server and cuts them into response frames. Framing does not
// depend on how the bytes were split across reads, and its cost is linear in the bytes received: a
// frame still incomplete is resumed where its scan stopped, never rescanned, and literals are skipped
// by their announced length.
//
// A hostile server controls the sizes here, so one response may hold at most maxResponseBytes (lines
// and literals together), and one line at most maxLineBytes: large data comes as literals, whose room
// is made once, while a line grows by doubling its buffer. A literal announced beyond the limit, or a
// line that takes the response or itself beyond one, is a protocol error (IMAPError::protocolError),
// raised before more of its bytes are taken.
// After such an error the stream cannot be followed any more and every later call raises it again.
class IMAPStreamBuffer {
public:
    // Generous for whole messages with large attachments, small enough to keep a desktop alive.
    static constexpr qsizetype kDefaultMaxResponseBytes = qsizetype(256) * 1024 * 1024;
    // Room for a SEARCH line of some four million UIDs, although the tokens of one response stop at
    // about two and a half million (IMAPTokenizer::kDefaultMaxTokens).
    static constexpr qsizetype kDefaultMaxLineBytes = qsizetype(32) * 1024 * 1024;

    explicit IMAPStreamBuffer(
        qsizetype maxResponseBytes = kDefaultMaxResponseBytes, qsizetype maxLineBytes = kDefaultMaxLineBytes);

    void append(QByteArrayView bytes);
    // Appends what `receive(room, maxLength)` writes into the room it is given at the buffer's end and
    // returns how many bytes that is: a read from the network lands here without a copy in between.
    // When `receive` throws, nothing is appended.
    qsizetype appendReceived(qsizetype maxLength, const std::function<qsizetype(char*, qsizetype)>& receive);

    // The next complete frame, removed from the buffer; none while the buffered bytes hold no whole frame.
    [[nodiscard]] std::optional<IMAPResponseFrame> nextFrame();

    // The received bytes not yet taken as frames.
    [[nodiscard]] QByteArrayView buffer() const;

private:
    struct SegmentSpan {
        IMAPResponseFrame::Segment::Kind kind;
        qsizetype offset;
        qsizetype length;
    };

    [[nodiscard]] qsizetype findLineEnd() const;
    void checkFrameSize(qsizetype frameEnd);
    void checkLineSize(qsizetype lineEnd);
    void checkAnnouncedLiteral(std::uint64_t length);
    [[nodiscard]] IMAPResponseFrame takeFrame();
    void dropConsumedBytes();
    [[noreturn]] void fail(const QString& detail);

    qsizetype maxResponseBytes_;
    qsizetype maxLineBytes_;
    QByteArray bytes_;
    // Offsets into bytes_: where the unconsumed bytes start, where the frame being assembled goes on
    // (the next line, or the literal awaited), and from where the search for the next line end resumes.
    qsizetype head_ = 0;
    qsizetype cursor_ = 0;
    qsizetype scanFrom_ = 0;
    // The segments of the frame being assembled, found by earlier calls.
    QList<SegmentSpan> spans_;
    // The length of the literal the frame waits for at cursor_, if any.
    std::optional<qsizetype> awaitedLiteral_;
    std::optional<QString> failure_;
};

// One token of a response: an atom (section specifiers such as BODY[HEADER.FIELDS (FROM)]<0> stay one
// atom), a quoted string without its escapes, a literal's bytes, a parenthesised list, or NIL.
//
// A token read from a frame shares the frame's bytes instead of copying them: it holds a reference to
// the segment it was read from (an implicitly shared QByteArray) and views its own bytes there, so it
// stays valid after the frame is gone. Text is decoded only when a caller asks for it.
class IMAPToken {
public:
    enum class Kind { atom, string, data, list, nilValue };

    static IMAPToken atom(const QString& text) { return IMAPToken(Kind::atom, text.toUtf8()); }
    static IMAPToken string(const QString& text) { return IMAPToken(Kind::string, text.toUtf8()); }
    static IMAPToken data(QByteArray bytes) { return IMAPToken(Kind::data, std::move(bytes)); }
    static IMAPToken list(QList<IMAPToken> items);
    static IMAPToken nilValue() { return IMAPToken(Kind::nilValue, {}); }
    // An atom, string or literal whose bytes are `bytes`, a view into `storage`.
    static IMAPToken sharing(Kind kind, const QByteArray& storage, QByteArrayView bytes);

    [[nodiscard]] Kind kind() const { return kind_; }

    // An atom's or string's text, or a literal's bytes as UTF-8 (invalid sequences replaced).
    [[nodiscard]] std::optional<QString> stringValue() const;
    // A literal's bytes, or the UTF-8 bytes of an atom's or string's text.
    [[nodiscard]] std::optional<QByteArray> dataValue() const;
    [[nodiscard]] std::optional<QList<IMAPToken>> listValue() const;
    // A list's items; empty for every other kind.
    [[nodiscard]] const QList<IMAPToken>& items() const { return items_; }
    // The bytes of an atom, string (escapes removed) or literal as received; empty for lists and NIL.
    [[nodiscard]] QByteArrayView bytes() const { return bytes_; }
    // The text as a decimal number: an optional sign, at least one ASCII digit, nothing else, in range.
    [[nodiscard]] std::optional<qint64> intValue() const;
    [[nodiscard]] std::optional<quint32> uint32Value() const;

    // Atoms and strings are equal when their texts are: bytes that are not UTF-8 compare as decoded.
    bool operator==(const IMAPToken& other) const;

private:
    IMAPToken(Kind kind, QByteArray storage)
        : kind_(kind)
        , storage_(std::move(storage))
        , bytes_(storage_)
    {
    }

    Kind kind_;
    // Keeps the viewed bytes alive; never modified, so the view stays where it points.
    QByteArray storage_;
    QByteArrayView bytes_;
    QList<IMAPToken> items_;
};

}  // namespace kaplo

// Tokens hold implicitly shared Qt containers and a view into one of them (whose bytes do not move with
// it), so lists of them may grow by moving memory.
Q_DECLARE_TYPEINFO(kaplo::IMAPToken, Q_RELOCATABLE_TYPE);

namespace kaplo {

namespace IMAPTokenizer {

// Lists may nest at most this deep; a deeper response is a protocol error (IMAPError::protocolError),
// so that no response can exhaust the stack of the tokenizer or of the parsers that walk its tokens.
inline constexpr int kMaxListDepth = 64;

// What one token holds at most beside the response's own bytes: the token, and the allocation of the
// list or of the unescaped string it may bring. A byte budget allows its size divided by this many tokens.
inline constexpr qsizetype kTokenCostBytes = qsizetype(sizeof(IMAPToken)) + 32;

// A response of one-byte words would make a token of every two bytes, each many times their size, so the
// tokens of a response are counted as they are made. By default they may take as much memory as the
// response's bytes: room for a SEARCH of some two and a half million UIDs.
inline constexpr qsizetype kDefaultMaxTokens = IMAPStreamBuffer::kDefaultMaxResponseBytes / kTokenCostBytes;

// The top-level tokens of a frame. Malformed input gives fewer or odder tokens; only lists nested
// beyond kMaxListDepth and more than `maxTokens` tokens in all (those inside lists and the lists
// themselves included) raise an error, before more tokens are made.
[[nodiscard]] QList<IMAPToken> tokenize(
    const IMAPResponseFrame& frame, qsizetype maxTokens = kDefaultMaxTokens);

// The tokens of `tokens`, those inside lists included.
[[nodiscard]] qsizetype countTokens(const QList<IMAPToken>& tokens);

// What a response holds once tokenized: its bytes, and its tokens at kTokenCostBytes each, far more than
// the byte or two a server may spend on one; the response's own list counts as one more.
[[nodiscard]] qsizetype heldBytes(const IMAPResponseFrame& frame, const QList<IMAPToken>& tokens);

}  // namespace IMAPTokenizer

// What one FETCH response said about one message.
struct IMAPFetchedMessage {
    quint32 uid = 0;
    qint64 sequenceNumber = 0;
    // As sent, in order and letter case (for example \Seen).
    QList<QString> flags;
    std::optional<QDateTime> internalDate;
    qint64 sizeBytes = 0;
    // The header section (BODY[HEADER...]).
    std::optional<QByteArray> headerData;
    // The whole raw message (BODY[] or RFC822).
    std::optional<QByteArray> fullBodyData;
    // The text section or first part (BODY[TEXT...] or BODY[1...]).
    std::optional<QByteArray> previewData;
    // Whether BODYSTRUCTURE shows a non-text part with an attachment disposition or a name and no Content-ID.
    bool hasAttachmentsFromStructure = false;
    // A message of one part: its Content-Transfer-Encoding as the body structure gives it.
    QString bodyTransferEncoding;

    bool operator==(const IMAPFetchedMessage&) const = default;
};

// What one STATUS response said about a mailbox; each counter is absent when the server did not send it.
struct IMAPStatusResponse {
    // Exactly as sent, not decoded.
    QString mailbox;
    std::optional<qint64> messages;
    std::optional<qint64> unseen;
    std::optional<quint32> uidValidity;
    std::optional<quint32> uidNext;

    bool operator==(const IMAPStatusResponse&) const = default;
};

// A condition response: a command's tagged completion ("A0007 OK [READ-ONLY] done") or an untagged OK,
// NO, BAD, BYE or PREAUTH, with its response code when it carries one.
struct IMAPConditionResponse {
    enum class Condition { ok, no, bad, bye, preauth };

    // "*" for an untagged response.
    QString tag;
    Condition condition = Condition::ok;
    // The response code's name, upper-cased ("UIDNEXT", "READ-ONLY"); empty without a code.
    QString code;
    // What follows the name inside the brackets: the token 418 for [UIDNEXT 418].
    QList<IMAPToken> codeArguments;

    [[nodiscard]] bool isUntagged() const { return tag == QLatin1String("*"); }
    // OK, NO or BAD: how a command ends.
    [[nodiscard]] bool isCompletionState() const
    {
        return condition == Condition::ok || condition == Condition::no || condition == Condition::bad;
    }

    bool operator==(const IMAPConditionResponse&) const = default;
};

// "* 23 EXISTS": a message number or count, then the keyword that says what it counts.
struct IMAPNumberedResponse {
    qint64 number = 0;
    // Upper-cased: EXISTS, RECENT, EXPUNGE, FETCH...
    QString keyword;

    bool operator==(const IMAPNumberedResponse&) const = default;
};

// UIDs from first to last, both included: one piece of a UID set such as "3:5,7".
struct IMAPUIDRange {
    quint32 first = 0;
    quint32 last = 0;

    bool operator==(const IMAPUIDRange&) const = default;
};

// "* VANISHED (EARLIER) 3:5,7" (QRESYNC, RFC 7162): UIDs expunged, as ranges, since a range may span
// more UIDs than the folder ever held. EARLIER marks expunges that happened before the command, as a
// SELECT with QRESYNC parameters reports them.
struct IMAPVanishedResponse {
    bool earlier = false;
    QList<IMAPUIDRange> uids;

    bool operator==(const IMAPVanishedResponse&) const = default;
};

// What one response received during IDLE means.
struct IMAPIdleEvent {
    enum class Kind {
        exists,  // count: the new number of messages
        expunge,  // count: the sequence number removed
        fetchChanged,  // a message's data, usually its flags, changed
        bye,  // the server is closing the connection
    };

    Kind kind = Kind::exists;
    qint64 count = 0;

    bool operator==(const IMAPIdleEvent&) const = default;
};

// Turns the tokens of one response into a record: the connection reads every response through these.
// A response of another shape gives no result, never an error. Keywords are compared without regard to
// letter case.
namespace IMAPResponseParser {

// "+ ...": the server waits for the rest of the command (a literal, a SASL answer, DONE after IDLE).
[[nodiscard]] bool isContinuationRequest(const QList<IMAPToken>& tokens);

// A tagged or untagged condition response with its response code.
[[nodiscard]] std::optional<IMAPConditionResponse> parseConditionResponse(const QList<IMAPToken>& tokens);

// * n KEYWORD ...: EXISTS, RECENT and EXPUNGE, or the number of a FETCH.
[[nodiscard]] std::optional<IMAPNumberedResponse> parseNumberedResponse(const QList<IMAPToken>& tokens);

// The capability names, upper-cased, of "* CAPABILITY ..." or of a condition response's
// [CAPABILITY ...] code (a greeting's, a sign-in's completion).
[[nodiscard]] std::optional<QStringList> parseCapabilities(const QList<IMAPToken>& tokens);

// * SEARCH n n ...: the numbers in the order sent (those that are not UIDs are left out).
[[nodiscard]] std::optional<QList<quint32>> parseSearchLine(const QList<IMAPToken>& tokens);

// * VANISHED [(EARLIER)] uid-set; none when any piece of the set is not a UID or a range of UIDs.
[[nodiscard]] std::optional<IMAPVanishedResponse> parseVanishedLine(const QList<IMAPToken>& tokens);

// What a response received during IDLE says: a new count, an expunge, a changed message or a goodbye.
[[nodiscard]] std::optional<IMAPIdleEvent> parseIdleEvent(const QList<IMAPToken>& tokens);

// The UID that the copy of `sourceUID` got, from a [COPYUID validity source target] code (RFC 4315).
// A single message is moved at a time, so both sets are single numbers; anything else names no UID.
[[nodiscard]] std::optional<quint32> copiedUID(const IMAPConditionResponse& response, quint32 sourceUID);

// * LIST (attributes) delimiter name: the folder with its display name and role; its counters are 0.
[[nodiscard]] std::optional<MailboxFolder> parseListLine(
    const QList<IMAPToken>& tokens, const QUuid& accountID);

// * STATUS name (key value ...).
[[nodiscard]] std::optional<IMAPStatusResponse> parseStatusLine(const QList<IMAPToken>& tokens);

// * n FETCH (item value ...): a record only when the response carries a UID.
[[nodiscard]] std::optional<IMAPFetchedMessage> parseFetchLine(const QList<IMAPToken>& tokens);

// An INTERNALDATE such as " 7-Jul-2024 09:05:00 +0200", fixed by its own zone offset; returned in UTC.
[[nodiscard]] std::optional<QDateTime> parseInternalDate(const QString& text);

// The role from lower-cased LIST attributes (\inbox, then the special-use ones), else from the decoded
// name: INBOX, or its last level by the folder's own delimiter compared with the usual names of each
// role, so that INBOX.Trash is the trash on a server that separates levels with ".".
[[nodiscard]] FolderRole inferFolderRole(const QSet<QString>& lowerCasedAttributes,
    const QString& decodedName, const std::optional<QString>& delimiter);

}  // namespace IMAPResponseParser

}  // namespace kaplo
