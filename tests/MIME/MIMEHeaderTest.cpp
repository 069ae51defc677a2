/*
 * Follows a header from raw bytes to typed values: splitting it from the body, unfolding it into
 * fields, then reading parameters, addresses, message IDs and dates. The later tests check what is
 * built on these steps, a summary of a whole header block and the choice of a thread ID. Date rows
 * are shared by two tests, one of which changes the locale and time zone of the whole process and
 * must put them back.
 */
#include "MIME/MIMEEngine.h"

#include "MIMETestSupport.h"

#include <QLocale>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace kaplo {
namespace {

using namespace MIMEEngine;
using testing::utc;

// The header ends at a blank line or at the first line that cannot belong to it, and in the latter
// case that line is already body. In "A: 1\n\r\nbody" the mixed line endings do not form a blank
// line, so "\r\n" stays at the front of the body. A leading "From " line of a mailbox file counts
// as header.
TEST(MIMEHeaderTest, SplitsHeaderFromBodyAtTheFirstBlankLine)
{
    struct Case {
        QByteArray data;
        QByteArray header;
        QByteArray body;
    };
    const std::vector<Case> cases = {
        { "A: 1\n\nbody", "A: 1", "body" },
        { "A: 1\r\nB: 2", "A: 1\r\nB: 2", "" },
        { "A: 1\r\n\r\n", "A: 1", "" },
        { "A: 1\r\n\r\nx\n\ny", "A: 1", "x\n\ny" },
        { "A: 1\n\nx\r\n\r\ny", "A: 1", "x\r\n\r\ny" },
        { "\n\nbody", "", "body" },
        { "", "", "" },
        // A line that is no field and no continuation ends the header and starts the body.
        { "A: 1\nHello\n\nmore", "A: 1", "Hello\n\nmore" },
        { "A: 1\r\nB : 2\r\n continued\r\nbody line", "A: 1\r\nB : 2\r\n continued", "body line" },
        { "Hello world", "", "Hello world" },
        { "A: 1\n\r\nbody", "A: 1", "\r\nbody" },
        { "From a@b Tue Jun  3 10:00:00 2025\nA: 1\n\nx", "From a@b Tue Jun  3 10:00:00 2025\nA: 1", "x" },
    };
    for (const Case& row : cases) {
        // The rows have no names, so the input itself identifies a failing one.
        SCOPED_TRACE(row.data.toStdString());
        const HeaderAndBody split = splitHeaderAndBody(row.data);
        EXPECT_EQ(split.header, row.header);
        EXPECT_EQ(split.body, row.body);
    }
}

TEST(MIMEHeaderTest, ParsesUnfoldsAndJoinsFields)
{
    // One block covers several irregularities: a space before the first name, folded lines,
    // repeated fields, a bare CR as line end, a line without a colon, and white space before a
    // colon.
    const HeaderMap headers = parseHeaders(
        u" Lead: first\r\nSubject: Hello\r\n  world\r\nX-A: 1\r\nX-A: 2\r\nX-B:\nX-B: kept\rno colon here\n"
        "CONTENT-Type :\ttext/plain \n\tcharset=utf-8\n"_qs);
    EXPECT_EQ(headers.value(u"lead"_qs), u"first"_qs);
    EXPECT_EQ(headers.value(u"subject"_qs), u"Hello world"_qs);
    // Repeated fields are joined with a comma and a space, but an empty one adds nothing, which is
    // why x-b below is "kept" and not ", kept".
    EXPECT_EQ(headers.value(u"x-a"_qs), u"1, 2"_qs);
    EXPECT_EQ(headers.value(u"x-b"_qs), u"kept"_qs);
    // A fold and the white space after it become one space. The space before the fold remains,
    // hence two spaces here and just one in "Hello world".
    EXPECT_EQ(headers.value(u"content-type"_qs), u"text/plain  charset=utf-8"_qs);
    // The line without a colon must not add a sixth entry.
    EXPECT_EQ(headers.size(), 5);
}

// Semicolons separate parameters except inside quotes, names are lower-cased, and backslashes are
// escapes inside quotes only. A parameter ending in * has its percent escapes decoded in the
// charset it declares, as %E9 in iso-8859-1 gives é.
TEST(MIMEHeaderTest, SplitsStructuredValuesIntoParameters)
{
    struct Case {
        const char* name;
        QString field;
        QString value;
        QHash<QString, QString> parameters;
    };
    // In "extended-continuation" section 0 declares the charset, so it is decoded to "Jü" and
    // stored without its last star. Section 1 has no charset of its own and stays raw as "rgen%20"
    // under "filename*1*". The joined "filename" decodes it with the charset of section 0: "Jü",
    // "rgen " and "x.pdf" make "Jürgen x.pdf". A plain parameter of the same name stops the joined
    // value from being stored.
    const std::vector<Case> cases = {
        { "quoted-charset", u"text/plain; charset=\"utf-8\"; format=flowed"_qs, u"text/plain"_qs,
            { { u"charset"_qs, u"utf-8"_qs }, { u"format"_qs, u"flowed"_qs } } },
        { "no-main-value", u"; charset=utf-8"_qs, u""_qs, { { u"charset"_qs, u"utf-8"_qs } } },
        { "extended-utf8", u"attachment; filename*=UTF-8''na%C3%AFve%20file.txt"_qs, u"attachment"_qs,
            { { u"filename"_qs, u"naïve file.txt"_qs } } },
        { "extended-with-charset-and-language", u"attachment; filename*=iso-8859-1'fr'caf%E9.pdf"_qs,
            u"attachment"_qs, { { u"filename"_qs, u"café.pdf"_qs } } },
        { "extended-bad-escape-kept", u"attachment; filename*=utf-8''100%.txt"_qs, u"attachment"_qs,
            { { u"filename"_qs, u"100%.txt"_qs } } },
        { "escaped-quote-and-backslash-unescaped", u"x; name=\"a \\\"b\\\" \\\\ c.pdf\""_qs, u"x"_qs,
            { { u"name"_qs, u"a \"b\" \\ c.pdf"_qs } } },
        { "backslash-outside-quotes-kept", u"x; name=a\\b"_qs, u"x"_qs, { { u"name"_qs, u"a\\b"_qs } } },
        { "semicolon-inside-quotes", u"x; name=\"a;b\"; Other = 2 "_qs, u"x"_qs,
            { { u"name"_qs, u"a;b"_qs }, { u"other"_qs, u"2"_qs } } },
        { "later-parameter-wins", u"x; name=plain; name*=utf-8''ext"_qs, u"x"_qs,
            { { u"name"_qs, u"ext"_qs } } },
        { "piece-without-equals-skipped", u"x; junk; a=1"_qs, u"x"_qs, { { u"a"_qs, u"1"_qs } } },
        // Continued parameters are joined under their own name as well; the sections stay.
        { "continuation", u"attachment; filename*0=a; filename*1=b.txt"_qs, u"attachment"_qs,
            { { u"filename*0"_qs, u"a"_qs }, { u"filename*1"_qs, u"b.txt"_qs },
                { u"filename"_qs, u"ab.txt"_qs } } },
        { "extended-continuation",
            u"attachment; filename*0*=utf-8''J%C3%BC; filename*1*=rgen%20; filename*2=x.pdf"_qs,
            u"attachment"_qs,
            { { u"filename*0"_qs, u"Jü"_qs }, { u"filename*1*"_qs, u"rgen%20"_qs },
                { u"filename*2"_qs, u"x.pdf"_qs }, { u"filename"_qs, u"Jürgen x.pdf"_qs } } },
        { "plain-name-beats-continuation", u"x; name=full.txt; name*0=par; name*1=t.txt"_qs, u"x"_qs,
            { { u"name"_qs, u"full.txt"_qs }, { u"name*0"_qs, u"par"_qs }, { u"name*1"_qs, u"t.txt"_qs } } },
        { "empty", u""_qs, u""_qs, {} },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const HeaderParameters parsed = parseHeaderParameters(row.field);
        EXPECT_EQ(parsed.value, row.value);
        EXPECT_EQ(parsed.parameters, row.parameters);
    }
}

// A comma separates addresses only outside quotes, angle brackets and comments. A comment serves
// as the name when there is no display name, and is dropped otherwise.
TEST(MIMEHeaderTest, ParsesAddressLists)
{
    struct Case {
        const char* name;
        QString field;
        QList<EmailAddress> expected;
    };
    // A missing name is nullopt, not an empty string. Entries without an address disappear, so
    // "Name <>" yields nothing, while bare text such as "not an address" is kept unchecked. Group
    // names are dropped and the members join the surrounding list.
    const std::vector<Case> cases = {
        { "quoted-comma-in-name", u"\"Doe, Jane\" <jane>, bob"_qs,
            { { u"Doe, Jane"_qs, u"jane"_qs }, { std::nullopt, u"bob"_qs } } },
        { "comma-inside-angle-brackets", u"A <a,b@x>, c@x"_qs,
            { { u"A"_qs, u"a,b@x"_qs }, { std::nullopt, u"c@x"_qs } } },
        { "encoded-name", u"=?UTF-8?B?SsO8cmdlbg==?= <j@x.de>"_qs, { { u"Jürgen"_qs, u"j@x.de"_qs } } },
        { "empty-angle-brackets", u"<>, Name <>"_qs, {} },
        { "white-space-piece-dropped", u" a@x ,  , b@x"_qs,
            { { std::nullopt, u"a@x"_qs }, { std::nullopt, u"b@x"_qs } } },
        { "empty-field", u"  "_qs, {} },
        { "escaped-quote-and-backslash-in-name", u"\"a\\\", \\\\b\" <x@y>"_qs,
            { { u"a\", \\b"_qs, u"x@y"_qs } } },
        { "bare-address-stays-unchecked", u"not an address"_qs, { { std::nullopt, u"not an address"_qs } } },
        { "comment-names-a-bare-address", u"postmaster@example.org (Mail Delivery System)"_qs,
            { { u"Mail Delivery System"_qs, u"postmaster@example.org"_qs } } },
        { "comment-with-comma-and-nested-comment", u"a@x (Doe, (Jr) Jane), b@y"_qs,
            { { u"Doe, (Jr) Jane"_qs, u"a@x"_qs }, { std::nullopt, u"b@y"_qs } } },
        { "comment-beside-a-display-name-is-dropped", u"Jane (work) <j@x>, (Only a comment) <k@x>"_qs,
            { { u"Jane"_qs, u"j@x"_qs }, { u"Only a comment"_qs, u"k@x"_qs } } },
        { "parenthesis-in-quoted-name-is-no-comment", u"\"Doe (Jr)\" <d@x>"_qs,
            { { u"Doe (Jr)"_qs, u"d@x"_qs } } },
        { "empty-group", u"undisclosed-recipients: ;"_qs, {} },
        { "group-members-and-an-address-after-it", u"Team: a@x, \"B; Bee\" <b@y>;, c@z"_qs,
            { { std::nullopt, u"a@x"_qs }, { u"B; Bee"_qs, u"b@y"_qs }, { std::nullopt, u"c@z"_qs } } },
        { "group-without-its-semicolon", u"Team: a@x"_qs, { { std::nullopt, u"a@x"_qs } } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parseAddressList(row.field), row.expected);
    }
}

TEST(MIMEHeaderTest, ParsesMessageIDLists)
{
    // Just the pieces in angle brackets count: the comma needs no space after it, and "junk" is
    // left out.
    EXPECT_EQ(parseMessageIDList(u"<a1> <b2>,<c3> junk"_qs),
        (QList<QString> { u"<a1>"_qs, u"<b2>"_qs, u"<c3>"_qs }));
    EXPECT_EQ(parseMessageIDList(u"\r\n\t<a@b>\r\n <c@d>"_qs), (QList<QString> { u"<a@b>"_qs, u"<c@d>"_qs }));
    EXPECT_TRUE(parseMessageIDList(u""_qs).isEmpty());
}

struct DateCase {
    const char* name;
    QString text;
    // nullopt means that the text must be refused, not replaced by some nearby date.
    std::optional<QDateTime> expected;
};

// Kept apart from the tests so that the same rows can run under the normal settings and under
// foreign ones.
std::vector<DateCase> dateCases()
{
    // Expected times are in UTC: 23:30 at -0130 is 01:00 on the next day, and EST lies five hours
    // behind, so 10:00 becomes 15:00. Impossible values such as 30 February are refused, not
    // rolled over into March.
    return {
        { "comment-and-double-space", u"Tue,  3 Jun 2025 10:00:00 +0200 (CEST)"_qs,
            utc(2025, 6, 3, 8, 0, 0) },
        { "two-digit-day", u"Tue, 03 Jun 2025 10:00:00 -0000"_qs, utc(2025, 6, 3, 10, 0, 0) },
        { "named-zone", u"Tue, 3 Jun 2025 10:00:00 GMT"_qs, utc(2025, 6, 3, 10, 0, 0) },
        { "american-zone", u"3 Jun 2025 10:00:00 EST"_qs, utc(2025, 6, 3, 15, 0, 0) },
        { "no-weekday", u"3 Jun 2025 23:30:00 -0130"_qs, utc(2025, 6, 4, 1, 0, 0) },
        { "no-seconds", u"Tue, 3 Jun 2025 10:00 +0000"_qs, utc(2025, 6, 3, 10, 0, 0) },
        { "folded-and-lower-case", u"tue,\r\n 3 JUN 2025 10:00:00 +0100"_qs, utc(2025, 6, 3, 9, 0, 0) },
        { "obsolete-two-digit-year", u"Mon, 2 Jun 25 09:05:03 +0000"_qs, utc(2025, 6, 2, 9, 5, 3) },
        { "iso-basic-offset", u"2025-06-03T10:00:00+0200"_qs, utc(2025, 6, 3, 8, 0, 0) },
        { "iso-internet", u"2025-06-03T10:00:00Z"_qs, utc(2025, 6, 3, 10, 0, 0) },
        { "iso-with-space", u"2025-06-03 10:00:00 -0500"_qs, utc(2025, 6, 3, 15, 0, 0) },
        { "february-30th", u"30 Feb 2025 10:00:00 +0000"_qs, std::nullopt },
        { "hour-25", u"3 Jun 2025 25:00:00 +0000"_qs, std::nullopt },
        { "unknown-zone", u"3 Jun 2025 10:00:00 XYZ"_qs, std::nullopt },
        { "weekday-without-comma", u"Tue 3 Jun 2025 10:00:00 +0000"_qs, std::nullopt },
        { "garbage", u"yesterday"_qs, std::nullopt },
        { "empty", u"  "_qs, std::nullopt },
    };
}

TEST(MIMEHeaderTest, ParsesDates)
{
    for (const DateCase& row : dateCases()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parseDate(row.text), row.expected);
    }
}

// Dates must not move with the user's language or time zone: a message received in Berlin and read
// in New York sorts the same.
TEST(MIMEHeaderTest, DatesDoNotDependOnLocaleOrTimeZone)
{
    // Both settings are saved before the first change, because they hold for the process and would
    // otherwise leak into later tests. A default-constructed QLocale is the current default.
    const QByteArray savedTZ = qgetenv("TZ");
    const QLocale savedLocale;
    // The Chatham Islands are not a whole number of hours from UTC, so an accidental conversion to
    // local time shifts the minutes too.
    qputenv("TZ", "Pacific/Chatham");
    // The C library takes up the changed TZ variable here.
    tzset();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Where de_DE.UTF-8 is not installed, setlocale changes nothing; Qt's default locale is German
    // in either case.
    std::setlocale(LC_ALL, "de_DE.UTF-8");

    for (const DateCase& row : dateCases()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parseDate(row.text), row.expected);
    }
    // The second argument is far from the header's date, so falling back to it would be noticed.
    const ParsedMIMEContent parsed
        = parseMessage("Date: Tue, 3 Jun 2025 10:00:00 +0200\r\n\r\nx", utc(2000, 1, 1, 0, 0, 0));
    // Seconds since the epoch compare the instant itself, whatever time zone the QDateTime
    // carries.
    EXPECT_EQ(parsed.date.toSecsSinceEpoch(), utc(2025, 6, 3, 8, 0, 0).toSecsSinceEpoch());

    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(savedLocale);
    // An unset TZ and an empty one mean different things. qgetenv returns a null array just for
    // the unset one, so that case removes the variable.
    if (savedTZ.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", savedTZ);
    }
    // Needed again, since the C library still works with the test's zone.
    tzset();
}

// One block mixes good, empty and unreadable fields, and a second call passes no header at all, to
// show how a summary tells these cases apart.
TEST(MIMEHeaderTest, SummarizesHeaderBlocks)
{
    const QDateTime fallback = utc(2024, 1, 2, 3, 4, 5);
    const HeaderSummary summary = parseHeaderSummary(
        "Subject: =?utf-8?q?Hall=C3=B6?=\r\nFrom: A <a@x>\r\nTo: b@x, c@x\r\nContent-Type: Multipart/Mixed; "
        "boundary=x\r\nMessage-ID:\r\nIn-Reply-To:  <p@x> \r\nReferences: <r1@x>\r\n <r2@x>\r\nDate: "
        "nonsense\r\n",
        fallback);
    EXPECT_EQ(summary.subject, u"Hallö"_qs);
    EXPECT_EQ(summary.from, (QList<EmailAddress> { { u"A"_qs, u"a@x"_qs } }));
    EXPECT_EQ(summary.to.size(), 2);
    EXPECT_TRUE(summary.cc.isEmpty());
    // "nonsense" is no date, so the caller's fallback is returned unchanged.
    EXPECT_EQ(summary.date, fallback);
    // Message-ID is present without a value, which gives an empty string. When the header is
    // missing, as in the second summary below, the result is nullopt.
    EXPECT_EQ(summary.messageID, u""_qs);
    EXPECT_EQ(summary.inReplyTo, u"<p@x>"_qs);
    EXPECT_EQ(summary.references, (QList<QString> { u"<r1@x>"_qs, u"<r2@x>"_qs }));
    // The hint comes from the multipart/mixed type alone, since no body is parsed here.
    EXPECT_TRUE(summary.hasLikelyAttachments);
    // The raw text keeps the encoded word as it was sent, although the subject above is decoded.
    EXPECT_TRUE(summary.rawHeaders.startsWith(u"Subject: =?utf-8?q?Hall=C3=B6?=\r\n"_qs));

    const HeaderSummary bare = parseHeaderSummary({}, fallback);
    EXPECT_EQ(bare.subject, u"(No Subject)"_qs);
    EXPECT_EQ(bare.messageID, std::nullopt);
    EXPECT_FALSE(bare.hasLikelyAttachments);
}

// Mail written by old clients carries raw 8-bit header text; it is read as Windows-1252 rather than
// lost to replacement characters.
TEST(MIMEHeaderTest, KeepsRaw8BitHeaderText)
{
    // One subject mixes both kinds of bytes: E9 and 80 are invalid as UTF-8 and are read as é and
    // €, while the valid pair C3 A9 gives one é. The choice is thus made per sequence, not for the
    // whole header.
    const HeaderSummary summary
        = parseHeaderSummary("Subject: Caf\xE9 \x80 5 and \xC3\xA9\r\nFrom: J\xF6rg <j@x.de>\r\n",
            QDateTime::currentDateTimeUtc());
    EXPECT_EQ(summary.subject, u"Café € 5 and é"_qs);
    EXPECT_EQ(summary.from, (QList<EmailAddress> { { u"Jörg"_qs, u"j@x.de"_qs } }));
}

// The subject names no conversation (the cache links replies that lack their headers), and no
// empty header does either.
TEST(MIMEHeaderTest, ComputesThreadIDs)
{
    // The candidates are tried in order: first reference, In-Reply-To, then the message's own ID.
    // Empty strings are passed over like missing values, so a list holding just "" leads on to
    // <p2>.
    EXPECT_EQ(computeThreadID(u"<m>"_qs, u"<p>"_qs, { u"<root1>"_qs, u"<p2>"_qs }), u"<root1>"_qs);
    EXPECT_EQ(computeThreadID(u"<m>"_qs, u"<p2>"_qs, { u""_qs }), u"<p2>"_qs);
    EXPECT_EQ(computeThreadID(u"<m>"_qs, u""_qs, {}), u"<m>"_qs);
    EXPECT_EQ(computeThreadID(u"<m3>"_qs, std::nullopt, {}), u"<m3>"_qs);
    // With nothing to go by, each call makes a new ID, so that unrelated messages do not end up in
    // one thread.
    const QString first = computeThreadID(u""_qs, std::nullopt, {});
    const QString second = computeThreadID(std::nullopt, std::nullopt, {});
    EXPECT_NE(first, second);
    // The generated ID is in capitals and has 36 characters, the length of a UUID with hyphens and
    // without braces.
    EXPECT_EQ(first, first.toUpper());
    EXPECT_EQ(first.size(), 36);
}

}  // namespace
}  // namespace kaplo
