#include "IMAP/IMAPParser.h"
#include "IMAP/IMAPError.h"
#include "IMAPTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <stdexcept>

namespace kaplo {
namespace {

using Segment = IMAPResponseFrame::Segment;
using namespace imaptest;

// MARK: - Framing

struct FramingRow {
    const char* name;
    QByteArray wire;
    QList<IMAPResponseFrame> frames;
};

IMAPResponseFrame frameOf(QList<Segment> segments)
{
    return IMAPResponseFrame { std::move(segments) };
}

TEST(IMAPStreamBufferTest, CutsFramesWhateverTheChunking)
{
    const FramingRow rows[] = {
        { "plain-line", "* OK ready\r\n", { frameOf({ Segment::line("* OK ready") }) } },
        { "fetch-with-literal", "* 1 FETCH (BODY[] {5}\r\nHello)\r\n",
            { frameOf({ Segment::line("* 1 FETCH (BODY[] {5}"), Segment::literal("Hello"),
                Segment::line(")") }) } },
        { "non-synchronising-literal", "* 2 FETCH (BODY[] {3+}\r\nabc)\r\n",
            { frameOf(
                { Segment::line("* 2 FETCH (BODY[] {3+}"), Segment::literal("abc"), Segment::line(")") }) } },
        { "literal-bytes-are-not-scanned", "* 3 FETCH (BODY[] {11}\r\nx {9}\r\n\r\nyz)\r\n",
            { frameOf({ Segment::line("* 3 FETCH (BODY[] {11}"), Segment::literal("x {9}\r\n\r\nyz"),
                Segment::line(")") }) } },
        { "chained-literals", "* 4 FETCH (BODY[HEADER] {2}\r\nab BODY[TEXT] {0}\r\n UID 9)\r\n",
            { frameOf({ Segment::line("* 4 FETCH (BODY[HEADER] {2}"), Segment::literal("ab"),
                Segment::line(" BODY[TEXT] {0}"), Segment::literal(""), Segment::line(" UID 9)") }) } },
        { "lone-cr-and-lf-are-ordinary-bytes", "* OK a\rb\nc\r\n",
            { frameOf({ Segment::line("* OK a\rb\nc") }) } },
        { "malformed-markers-announce-nothing", "* OK {}\r\n* OK 12}\r\n* OK x}\r\n* OK {1a}\r\n",
            { frameOf({ Segment::line("* OK {}") }), frameOf({ Segment::line("* OK 12}") }),
                frameOf({ Segment::line("* OK x}") }), frameOf({ Segment::line("* OK {1a}") }) } },
        { "large-literal-then-next-response",
            "* 1 FETCH (BODY[] {40}\r\n" + QByteArray(40, 'm') + ")\r\n* 2 EXISTS\r\n",
            { frameOf({ Segment::line("* 1 FETCH (BODY[] {40}"), Segment::literal(QByteArray(40, 'm')),
                  Segment::line(")") }),
                frameOf({ Segment::line("* 2 EXISTS") }) } },
        { "two-responses-in-one-read", "* 3 EXISTS\r\nA0001 OK done\r\n",
            { frameOf({ Segment::line("* 3 EXISTS") }), frameOf({ Segment::line("A0001 OK done") }) } },
        { "empty-line", "\r\n+ go\r\n",
            { frameOf({ Segment::line("") }), frameOf({ Segment::line("+ go") }) } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const Chunking chunking : allChunkings) {
            SCOPED_TRACE(chunkingName(chunking));
            IMAPStreamBuffer buffer;
            EXPECT_EQ(framesOf(buffer, row.wire, chunking), row.frames);
            EXPECT_TRUE(buffer.buffer().isEmpty());
        }
    }
}

TEST(IMAPStreamBufferTest, WaitsForTheRestOfALineOrLiteralWithoutConsuming)
{
    IMAPStreamBuffer buffer;
    buffer.append("* OK re");
    EXPECT_EQ(buffer.nextFrame(), std::nullopt);
    buffer.append("ady\r");
    EXPECT_EQ(buffer.nextFrame(), std::nullopt);
    buffer.append("\n* 1 FETCH (BODY[] {5}\r\nHel");
    EXPECT_EQ(buffer.nextFrame(), frameOf({ Segment::line("* OK ready") }));
    EXPECT_EQ(buffer.nextFrame(), std::nullopt);
    EXPECT_EQ(buffer.buffer(), "* 1 FETCH (BODY[] {5}\r\nHel");
    buffer.append("lo)\r\n");
    EXPECT_EQ(buffer.nextFrame(),
        frameOf({ Segment::line("* 1 FETCH (BODY[] {5}"), Segment::literal("Hello"), Segment::line(")") }));
    EXPECT_EQ(buffer.nextFrame(), std::nullopt);
}

TEST(IMAPStreamBufferTest, AppendsWhatAReadBringsAndNothingWhenItFails)
{
    IMAPStreamBuffer buffer;
    buffer.append("* OK re");
    const auto read = [](char* room, qsizetype size) {
        EXPECT_EQ(size, 64);
        std::memcpy(room, "ady\r\n", 5);
        return qsizetype(5);
    };
    EXPECT_EQ(buffer.appendReceived(64, read), 5);
    const auto failingRead = [](char* room, qsizetype) -> qsizetype {
        room[0] = '*';
        throw std::runtime_error("connection lost");
    };
    EXPECT_THROW(buffer.appendReceived(64, failingRead), std::runtime_error);
    EXPECT_EQ(buffer.buffer(), "* OK ready\r\n");
    EXPECT_EQ(buffer.nextFrame(), frameOf({ Segment::line("* OK ready") }));
}

TEST(IMAPStreamBufferTest, RefusesResponsesBeyondTheLimitAndStaysFailed)
{
    const struct {
        const char* name;
        QByteArray wire;
    } rows[] = {
        { "literal-announced-beyond-limit", "* 1 FETCH (BODY[] {65}\r\n" },
        { "literal-beyond-limit-with-the-line", "* 1 FETCH (BODY[] {41}\r\n" },
        { "literal-length-beyond-64-bits", "* 1 FETCH (BODY[] {99999999999999999999999}\r\n" },
        { "later-literal-takes-frame-beyond-limit", "* 1 FETCH (A {20}\r\n01234567890123456789 B {20}\r\n" },
        { "line-without-end-beyond-limit", QByteArray(65, 'x') },
        { "complete-line-beyond-limit", QByteArray(63, 'x') + "\r\n" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        IMAPStreamBuffer buffer(64);
        buffer.append(row.wire);
        try {
            (void)buffer.nextFrame();
            ADD_FAILURE() << "no error";
        } catch (const IMAPError& error) {
            EXPECT_EQ(error.code(), IMAPError::Code::protocolError);
        }
        buffer.append("\r\n* OK more\r\n");
        EXPECT_THROW((void)buffer.nextFrame(), IMAPError);
    }

    for (const QByteArray& wire :
        { "* 1 FETCH (BODY[] {30}\r\n" + QByteArray(30, 'y') + ")\r\n", QByteArray(62, 'x') + "\r\n" }) {
        IMAPStreamBuffer withinLimit(64);
        withinLimit.append(wire);
        EXPECT_TRUE(withinLimit.nextFrame().has_value());
    }
}

// Large data comes as literals; a line that keeps growing is refused at the line limit, long before the
// response limit, whether its end never comes or comes late.
TEST(IMAPStreamBufferTest, RefusesALineBeyondTheLineLimit)
{
    for (const QByteArray& wire :
        { "* SEARCH " + QByteArray(1100, '1'), "* SEARCH " + QByteArray(1100, '1') + "\r\n" }) {
        IMAPStreamBuffer buffer(1 << 20, 1024);
        buffer.append(wire);
        try {
            (void)buffer.nextFrame();
            ADD_FAILURE() << "no error";
        } catch (const IMAPError& error) {
            EXPECT_EQ(error.detail(), QStringLiteral("a line grew beyond 1024 bytes"));
        }
    }
    IMAPStreamBuffer withLiteral(1 << 20, 1024);
    withLiteral.append("* 1 FETCH (BODY[] {5000}\r\n" + QByteArray(5000, 'm') + ")\r\n");
    EXPECT_TRUE(withLiteral.nextFrame().has_value());
}

// The frames of a real server's answers, whatever the chunking, put back together give the same bytes.
TEST(IMAPStreamBufferTest, DovecotAnswersFrameIdenticallyWhateverTheChunking)
{
    for (const char* fixture : dovecotFixtures) {
        SCOPED_TRACE(fixture);
        const QByteArray wire = readFixture(fixture);
        ASSERT_FALSE(wire.isEmpty());
        IMAPStreamBuffer whole;
        const QList<IMAPResponseFrame> frames = framesOf(whole, wire, Chunking::whole);
        QByteArray reassembled;
        for (const IMAPResponseFrame& frame : frames) {
            for (const Segment& segment : frame.segments)
                reassembled += segment.kind == Segment::Kind::line ? segment.bytes + "\r\n" : segment.bytes;
        }
        EXPECT_EQ(reassembled, wire);
        for (const Chunking chunking : { Chunking::oneByte, Chunking::randomSizes }) {
            IMAPStreamBuffer chunked;
            EXPECT_EQ(framesOf(chunked, wire, chunking), frames) << chunkingName(chunking);
        }
    }
}

// MARK: - Tokens

struct TokenizingRow {
    const char* name;
    QList<Segment> segments;
    QList<IMAPToken> tokens;
};

TEST(IMAPTokenizerTest, TokenizesResponses)
{
    const TokenizingRow rows[] = {
        { "fetch-with-literal",
            { Segment::line("* 1 FETCH (BODY[] {5}"), Segment::literal("Hello"), Segment::line(")") },
            { A("*"), A("1"), A("FETCH"), L({ A("BODY[]"), D("Hello") }) } },
        { "list-attributes", { Segment::line("* LIST (\\HasNoChildren \\Noselect) \"/\" Mail") },
            { A("*"), A("LIST"), L({ A("\\HasNoChildren"), A("\\Noselect") }), S("/"), A("Mail") } },
        { "nil-in-any-case-but-quoted", { Segment::line("NIL nil Nil \"NIL\" NILS") },
            { NIL(), NIL(), NIL(), S("NIL"), A("NILS") } },
        { "quoted-escapes", { Segment::line(R"("a\"b" "c\\d" "e\x" "unclosed\)") },
            { S("a\"b"), S("c\\d"), S("ex"), S("unclosed") } },
        { "quoted-utf8-and-empty",
            { Segment::line("\"Entw\xC3\xBC"
                            "rfe\" \"\"") },
            { S("Entwürfe"), S("") } },
        { "unbalanced-open-paren-ends-with-line", { Segment::line("* X (a (b c") },
            { A("*"), A("X"), L({ A("a"), L({ A("b"), A("c") }) }) } },
        { "unbalanced-close-paren-is-skipped", { Segment::line(") a ) (b))") }, { A("a"), L({ A("b") }) } },
        { "section-specifiers-are-one-atom",
            { Segment::line("BODY[HEADER.FIELDS (SUBJECT FROM)] BODY.PEEK[TEXT]<0.1200> BODY[TEXT]<0>) "
                            "binary.peek[1] BODY[1.MIME]") },
            { A("BODY[HEADER.FIELDS (SUBJECT FROM)]"), A("BODY.PEEK[TEXT]<0.1200>"), A("BODY[TEXT]<0>"),
                A("binary.peek[1]"), A("BODY[1.MIME]") } },
        { "brackets-of-response-codes", { Segment::line("* OK [CAPABILITY IMAP4rev1] X[Y ] [") },
            { A("*"), A("OK"), A("["), A("CAPABILITY"), A("IMAP4rev1]"), A("X"), A("["), A("Y"), A("]"),
                A("[") } },
        { "section-ends-at-line-end", { Segment::line("BODY[HEADER (A") }, { A("BODY[HEADER (A") } },
        { "tabs-separate-and-control-bytes-join", { Segment::line("a\tb\x01<c>{d}") },
            { A("a"), A("b\x01<c>{d}") } },
        { "literal-marker-not-at-line-end-is-an-atom", { Segment::line("a {5} b") },
            { A("a"), A("{5}"), A("b") } },
        { "literal-in-a-chain-continues-the-list",
            { Segment::line("* 4 FETCH (BODY[HEADER] {2}"), Segment::literal("ab"),
                Segment::line(" UID 9 X {1}"), Segment::literal("\xFF"), Segment::line(")") },
            { A("*"), A("4"), A("FETCH"),
                L({ A("BODY[HEADER]"), D("ab"), A("UID"), A("9"), A("X"), D("\xFF") }) } },
        { "literal-without-following-line-ends-reading",
            { Segment::line("* 1 FETCH (BODY[] {2}"), Segment::literal("hi") },
            { A("*"), A("1"), A("FETCH"), L({ A("BODY[]"), D("hi") }) } },
        { "frame-without-first-line", { Segment::literal("abc") }, {} },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IMAPTokenizer::tokenize(frameOf(row.segments)), row.tokens);
    }
}

// Tokens view the bytes of the frame they were read from, and must stay whole once it is gone.
TEST(IMAPTokenizerTest, TokensOutliveTheirFrame)
{
    QList<IMAPToken> tokens;
    {
        IMAPStreamBuffer buffer;
        buffer.append("* 1 FETCH (FLAGS (\\Seen) X \"a\\\"b\" Y \"plain\" Z a\xFF BODY[] {3}\r\nabc)\r\n");
        tokens = IMAPTokenizer::tokenize(*buffer.nextFrame());
    }
    EXPECT_EQ(tokens,
        (QList<IMAPToken> { A("*"), A("1"), A("FETCH"),
            L({ A("FLAGS"), L({ A("\\Seen") }), A("X"), S("a\"b"), A("Y"), S("plain"), A("Z"),
                A(QStringLiteral(u"a\uFFFD")), A("BODY[]"), D("abc") }) }));
    const IMAPToken& notUTF8 = tokens[3].items()[7];
    EXPECT_EQ(notUTF8.bytes(), "a\xFF");
    // Text is handed out as UTF-8, with what was not UTF-8 replaced.
    EXPECT_EQ(notUTF8.dataValue(), QByteArray("a\xEF\xBF\xBD"));
    EXPECT_EQ(tokens[3].items()[9].dataValue(), QByteArray("abc"));
}

TEST(IMAPTokenizerTest, RefusesListsNestedBeyondTheLimit)
{
    const auto nested = [](int depth) {
        return frameOf({ Segment::line(QByteArray(depth, '(') + "x" + QByteArray(depth, ')')) });
    };
    const QList<IMAPToken> deepest = IMAPTokenizer::tokenize(nested(IMAPTokenizer::kMaxListDepth));
    ASSERT_EQ(deepest.size(), 1);
    try {
        (void)IMAPTokenizer::tokenize(nested(IMAPTokenizer::kMaxListDepth + 1));
        ADD_FAILURE() << "no error";
    } catch (const IMAPError& error) {
        EXPECT_EQ(error.code(), IMAPError::Code::protocolError);
        EXPECT_EQ(error.offset(), IMAPTokenizer::kMaxListDepth);
        EXPECT_TRUE(error.line().startsWith(QByteArray(IMAPTokenizer::kMaxListDepth + 1, '(')));
    }
    try {
        (void)IMAPTokenizer::tokenize(nested(100000));
        ADD_FAILURE() << "no error";
    } catch (const IMAPError& error) {
        EXPECT_EQ(error.line().size(), IMAPError::kMaxDiagnosticLineBytes);
    }
}

// Every token counts against the limit, those inside lists, the lists, literals and NIL included.
TEST(IMAPTokenizerTest, TokensBeyondTheLimitAreAProtocolError)
{
    const IMAPResponseFrame frame = frameOf({ Segment::line("* 1 FETCH (FLAGS (\\Seen x) BODY[] {3}"),
        Segment::literal("abc"), Segment::line(" X NIL)") });
    constexpr qsizetype kTokens = 12;
    const QList<IMAPToken> tokens = IMAPTokenizer::tokenize(frame, kTokens);
    EXPECT_EQ(IMAPTokenizer::countTokens(tokens), kTokens);
    try {
        (void)IMAPTokenizer::tokenize(frame, kTokens - 1);
        ADD_FAILURE() << "no error";
    } catch (const IMAPError& error) {
        EXPECT_EQ(error.code(), IMAPError::Code::protocolError);
        EXPECT_TRUE(error.userMessage().contains(QStringLiteral("more than 11 tokens")));
    }
}

TEST(IMAPTokenTest, AccessorsByCase)
{
    EXPECT_EQ(A("x").stringValue(), "x");
    EXPECT_EQ(S("é").dataValue(), QByteArray("\xC3\xA9"));
    EXPECT_EQ(D("a\xFF").stringValue(), QStringLiteral(u"a\uFFFD"));
    EXPECT_EQ(D("a\xFF").dataValue(), QByteArray("a\xFF"));
    EXPECT_EQ(L({ A("x") }).listValue(), QList<IMAPToken> { A("x") });
    for (const IMAPToken& token : { L({}), NIL() }) {
        EXPECT_EQ(token.stringValue(), std::nullopt);
        EXPECT_EQ(token.dataValue(), std::nullopt);
        EXPECT_EQ(token.intValue(), std::nullopt);
    }
    EXPECT_EQ(A("x").listValue(), std::nullopt);
    EXPECT_NE(A("x"), S("x"));
}

TEST(IMAPTokenTest, NumbersAcceptASignAndDigitsWithinRange)
{
    using I = std::optional<qint64>;
    using U = std::optional<quint32>;
    const struct {
        IMAPToken token;
        I intValue;
        U uint32Value;
    } rows[] = {
        { A("42"), 42, 42u }, { A("+7"), 7, 7u }, { S("-0"), 0, 0u }, { A("-5"), -5, std::nullopt },
        { D("123"), 123, 123u }, { A("4294967295"), 4294967295, 4294967295u },
        { A("4294967296"), 4294967296, std::nullopt },
        { A("9223372036854775807"), std::numeric_limits<qint64>::max(), std::nullopt },
        { A("-9223372036854775808"), std::numeric_limits<qint64>::min(), std::nullopt },
        { A("9223372036854775808"), std::nullopt, std::nullopt },
        { A("99999999999999999999999"), std::nullopt, std::nullopt },
        { A("12a"), std::nullopt, std::nullopt }, { A("+"), std::nullopt, std::nullopt },
        { S(""), std::nullopt, std::nullopt }, { S(" 1"), std::nullopt, std::nullopt },
        { S("\xD9\xA3"), std::nullopt, std::nullopt },  // an Arabic-Indic digit is not an ASCII digit
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.token.stringValue().value_or("?").toStdString());
        EXPECT_EQ(row.token.intValue(), row.intValue);
        EXPECT_EQ(row.token.uint32Value(), row.uint32Value);
    }
}

}  // namespace
}  // namespace kaplo
