/*
 * Plays whole SMTP sessions against SMTPConnection and checks the lines it sends, the errors it
 * throws and what those errors allow afterwards. A ScriptedServer works through a transcript in
 * order: S: entries come from the server, C: entries are lines the client has to send, C! tls is
 * the handshake, and S! marks an event such as silence or a close. A session runs
 * connectAndAuthenticate, sendMessage, disconnect, with smtpErrorOf catching the expected failure,
 * and finished() tells whether the transcript was played to its end. The deadline test uses a real
 * loopback socket instead, since it depends on elapsed time.
 */
#include "SMTP/SMTPConnection.h"

#include "support/LoopbackPeer.h"
#include "support/ScriptedTransport.h"

#include <QSysInfo>

#include <gtest/gtest.h>

#include <functional>

namespace kaplo {
namespace {

using namespace std::chrono_literals;
using test::ScriptedServer;

// The client announces the name of the machine it runs on, so the expected line is built at run
// time; a fixed name would tie the transcripts to one machine.
QString ehlo()
{
    return QStringLiteral("C: EHLO ") + QSysInfo::machineHostName();
}

// A string literal converts to QByteArray up to its first NUL, so callers whose bytes contain NULs
// have to pass an explicit length.
QString base64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// The security argument, not the port, decides how a session starts: the STARTTLS tests also get
// port 465 and still read a greeting before any handshake. Tests declare the server before the
// connection, so it is destroyed after the connection that uses its factory.
SMTPConnection connectionTo(ScriptedServer& server, IMAPSecurityMode security = IMAPSecurityMode::tls)
{
    return SMTPConnection(QStringLiteral("smtp.example.org"), 465, security, server.factory());
}

// Runs `body` and returns the SMTPError it throws; fails the test when it throws none.
SMTPError smtpErrorOf(const std::function<void()>& body)
{
    // An exception that is no SMTPError passes through to GoogleTest, which fails the test with
    // it.
    try {
        body();
    } catch (const SMTPError& error) {
        return error;
    }
    // ADD_FAILURE records the failure and carries on. The fatal macros return without a value,
    // which does not compile in a function that returns one; the error returned below just gives
    // the caller something to hold.
    ADD_FAILURE() << "no SMTPError";
    return SMTPError::notConnected();
}

// EHLO goes out twice because the reply given before TLS does not count afterwards: STARTTLS is
// listed in the first, AUTH in the second. The credentials follow the handshake.
TEST(SMTPConnectionTest, StartTLSSessionSignsInSendsAndQuits)
{
    // A single dot ends a message, so a line that starts with a dot gets one more: "." goes out as
    // ".." and "..two dots" as "...two dots", while "end." is unchanged. The message already ends
    // in a line end, yet an empty line precedes the final dot, because the terminator brings a
    // line end of its own. The PLAIN bytes hold two NULs and need their length: 1 + 3 + 1 + 7 =
    // 12, é taking two bytes. A 251 accepts a recipient just as 250 does.
    ScriptedServer server({
        "S: 220 mx.example.org ESMTP ready",
        ehlo(),
        "S: 250-mx.example.org greets you",
        "S: 250-SIZE 1000000",
        "S: 250 STARTTLS",
        "C: STARTTLS",
        "S: 220 2.0.0 Ready to start TLS",
        "C! tls smtp.example.org",
        ehlo(),
        "S: 250-mx.example.org",
        "S: 250 AUTH PLAIN LOGIN",
        "C: AUTH PLAIN " + base64(QByteArray("\0ada\0s3cr\xc3\xa9t", 12)),
        "S: 235 2.7.0 Authentication successful",
        "C: MAIL FROM:<ada@example.com>",
        "S: 250 OK",
        "C: RCPT TO:<bob@example.org>",
        "S: 250 OK",
        "C: RCPT TO:<carol@example.org>",
        "S: 251 User not local; will forward",
        "C: DATA",
        "S: 354 Go ahead",
        "C: ..starts with a dot",
        "C: ..",
        "C: ...two dots",
        "C: end.",
        "C: ",
        "C: .",
        "S: 250 2.0.0 Queued",
        "C: QUIT",
        "S: 221 Bye",
    });
    SMTPConnection connection = connectionTo(server, IMAPSecurityMode::starttls);
    connection.connectAndAuthenticate(
        QStringLiteral("ada"), QStringLiteral("s3crét"), MailAuthMethod::password);
    // The second EHLO reply replaces the first, so SIZE and STARTTLS are gone. Entries are whole
    // reply lines in upper case, with code and separator.
    EXPECT_EQ(connection.capabilities(), QStringList({ "250-MX.EXAMPLE.ORG", "250 AUTH PLAIN LOGIN" }));
    connection.sendMessage(QStringLiteral("ada@example.com"),
        { QStringLiteral("bob@example.org"), QStringLiteral("carol@example.org") },
        QByteArray(".starts with a dot\r\n.\r\n..two dots\r\nend.\r\n"));
    connection.disconnect();
    EXPECT_TRUE(server.finished()) << server.remainingSteps().toStdString();
    EXPECT_TRUE(server.transportClosed());
    // A single entry means the transport was opened once, so the handshake upgraded that same
    // connection.
    EXPECT_EQ(server.requestedSecurity(), QList<IMAPSecurityMode> { IMAPSecurityMode::starttls });
    EXPECT_EQ(server.connectTimeouts(), QList<double> { 20 });
}

// PLAIN is used where it is listed, even behind LOGIN, and also where there is no AUTH line. LOGIN
// is used when it is listed alone, or after the server answers PLAIN with 504.
TEST(SMTPConnectionTest, PasswordMechanismFollowsTheAdvertisedAUTHLine)
{
    struct Row {
        const char* name;
        QStringList ehloReply;
        QStringList signIn;
    };
    // An empty first field, then name and password, each after a NUL: 1 + 2 + 1 + 2 = 6 bytes.
    const QString plain = "C: AUTH PLAIN " + base64(QByteArray("\0me\0pw", 6));
    // LOGIN sends name and password as two separate answers, each waiting for its own 334.
    const QStringList login { "C: AUTH LOGIN", "S: 334 VXNlcm5hbWU6", "C: " + base64("me"),
        "S: 334 UGFzc3dvcmQ6", "C: " + base64("pw"), "S: 235 OK" };
    const Row rows[] = {
        { "login-only-in-a-three-line-reply", { "S: 250-mx", "S: 250-AUTH LOGIN", "S: 250 SIZE 10" }, login },
        { "plain-in-lower-case", { "S: 250-mx", "S: 250 auth login plain" }, { plain, "S: 235 OK" } },
        { "no-auth-line-at-all", { "S: 250 mx" }, { plain, "S: 235 OK" } },
        { "plain-not-implemented-falls-back-to-login", { "S: 250-mx", "S: 250 AUTH=PLAIN" },
            QStringList { plain, "S: 504 5.5.4 Unrecognized authentication type" } + login },
        { "a-code-alone-ends-the-reply", { "S: 250-mx", "S: 250" }, { plain, "S: 235" } },
        { "auth-in-the-server-name-is-no-auth-line", { "S: 250-smtp-auth.example.org", "S: 250 AUTH PLAIN" },
            { plain, "S: 235 OK" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedServer server(QStringList { "S: 220 hi", ehlo() } + row.ehloReply + row.signIn);
        // Replies arrive one byte at a time, so a reply line has to be assembled across reads.
        server.setChunkSize(1);
        SMTPConnection connection = connectionTo(server);
        connection.connectAndAuthenticate(
            QStringLiteral("me"), QStringLiteral("pw"), MailAuthMethod::password);
        EXPECT_TRUE(server.finished()) << server.remainingSteps().toStdString();
        // There is one entry for each reply line, a bare "250" included.
        EXPECT_EQ(connection.capabilities().size(), row.ehloReply.size());
    }
}

// One server lists PLAIN and the other no mechanism, yet both get the same XOAUTH2 line, and the
// Google and Microsoft methods build it alike.
TEST(SMTPConnectionTest, XOAUTH2IsUsedForOAuthAccountsWhateverTheServerLists)
{
    // An octal escape ends after three digits, so the "a" of "auth" stays a letter; written as
    // \x01 the escape would take it in as a hex digit.
    const QString token = "C: AUTH XOAUTH2 " + base64("user=ada@gmail.com\001auth=Bearer ya29.token\001\001");
    ScriptedServer accepted({ "S: 220 hi", ehlo(), "S: 250 AUTH PLAIN", token, "S: 235 2.7.0 Accepted" });
    SMTPConnection connection = connectionTo(accepted);
    connection.connectAndAuthenticate(
        QStringLiteral("ada@gmail.com"), QStringLiteral("ya29.token"), MailAuthMethod::googleOAuth2);
    EXPECT_TRUE(accepted.finished()) << accepted.remainingSteps().toStdString();

    // An error challenge ends the sign-in; no empty answer follows it.
    ScriptedServer refused({ "S: 220 hi", ehlo(), "S: 250 mx", token, "S: 334 eyJzdGF0dXMiOiI0MDEifQ==" });
    SMTPConnection refusedConnection = connectionTo(refused);
    const SMTPError error = smtpErrorOf([&] {
        refusedConnection.connectAndAuthenticate(
            QStringLiteral("ada@gmail.com"), QStringLiteral("ya29.token"), MailAuthMethod::microsoftOAuth2);
    });
    // The challenge is shown as it came, code included and still in Base64.
    EXPECT_EQ(error.userMessage(), QStringLiteral("SMTP sign-in failed: 334 eyJzdGF0dXMiOiI0MDEifQ=="));
    EXPECT_TRUE(refused.finished());
}

// Each transcript stops where the client has to stop. A well-formed refusal gives commandRejected,
// or authenticationFailed during sign-in; a reply that breaks the format gives protocolError.
TEST(SMTPConnectionTest, RefusalsAndMalformedReplies)
{
    struct Row {
        const char* name;
        QStringList transcript;
        IMAPSecurityMode security;
        SMTPError::Code code;
        const char* message;
    };
    // A refusal of several lines keeps them all, joined by a line feed, but a line feed within one
    // line becomes U+FFFD, since a bare LF does not end a reply line. A 535 ends the sign-in with
    // no attempt at LOGIN, unlike the 504 in the mechanism test. When an earlier line has a bad
    // code, that line is reported even though the last one is a valid 220.
    const Row rows[] = {
        { "greeting-refused", { "S: 554-mx.example.org no service", "S: 554 go away" }, IMAPSecurityMode::tls,
            SMTPError::Code::commandRejected,
            "SMTP server rejected command (554): 554-mx.example.org no service\n554 go away" },
        { "wrong-password",
            { "S: 220 hi", ehlo(), "S: 250 AUTH PLAIN", "C: AUTH PLAIN AG1lAHB3",
                "S: 535 5.7.8 Bad credentials" },
            IMAPSecurityMode::tls, SMTPError::Code::authenticationFailed,
            "SMTP sign-in failed: 535 5.7.8 Bad credentials" },
        // A refused STARTTLS ends the session: no AUTH goes out in the clear.
        { "starttls-refused",
            { "S: 220 hi", ehlo(), "S: 250 STARTTLS", "C: STARTTLS", "S: 454 4.7.0 TLS not available" },
            IMAPSecurityMode::starttls, SMTPError::Code::commandRejected,
            "SMTP server rejected command (454): 454 4.7.0 TLS not available" },
        // Control characters in a reply never reach the error text as they stand.
        { "escape-and-bare-line-feed", { "S: 554 no\x1b[2J\nservice" }, IMAPSecurityMode::tls,
            SMTPError::Code::commandRejected,
            "SMTP server rejected command (554): 554 no\uFFFD[2J\uFFFDservice" },
        { "letter-in-code", { "S: 2x0 hello" }, IMAPSecurityMode::tls, SMTPError::Code::protocolError,
            "Unexpected SMTP response: 2x0 hello" },
        { "line-too-short", { "S: 22" }, IMAPSecurityMode::tls, SMTPError::Code::protocolError,
            "Unexpected SMTP response: 22" },
        { "bad-code-on-an-earlier-line", { "S: 220-hi", "S: abc more", "S: 220 ok" }, IMAPSecurityMode::tls,
            SMTPError::Code::protocolError, "Unexpected SMTP response: abc more" },
        { "empty-read", { "S! empty" }, IMAPSecurityMode::tls, SMTPError::Code::protocolError,
            "Unexpected SMTP response: Empty read from SMTP server" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedServer server(row.transcript);
        SMTPConnection connection = connectionTo(server, row.security);
        const SMTPError error = smtpErrorOf([&] {
            connection.connectAndAuthenticate(
                QStringLiteral("me"), QStringLiteral("pw"), MailAuthMethod::password);
        });
        EXPECT_EQ(error.code(), row.code);
        // The expected texts contain U+FFFD as three UTF-8 bytes, which a Latin-1 conversion would
        // turn into three characters.
        EXPECT_EQ(error.userMessage(), QString::fromUtf8(row.message));
        EXPECT_TRUE(server.finished()) << server.remainingSteps().toStdString();
    }
}

// A line received before the handshake must not be taken for the reply to the EHLO that follows
// it. The transcript has no C! tls step, so the client has to give up before starting TLS.
TEST(SMTPConnectionTest, BytesBeforeTheTLSHandshakeAreRefused)
{
    ScriptedServer server({ "S: 220 hi", ehlo(), "S: 250 STARTTLS", "C: STARTTLS", "S: 220 go ahead",
        "S: 250-injected before the handshake" });
    server.setChunkSize(64);
    SMTPConnection connection = connectionTo(server, IMAPSecurityMode::starttls);
    const SMTPError error = smtpErrorOf([&] {
        connection.connectAndAuthenticate(
            QStringLiteral("me"), QStringLiteral("pw"), MailAuthMethod::password);
    });
    EXPECT_EQ(error.code(), SMTPError::Code::protocolError);
}

// Without a cap, a server that sends no line end could make the client buffer without limit.
TEST(SMTPConnectionTest, ReplyLineWithoutAnEndIsCapped)
{
    ScriptedServer server({});
    server.serverSends("220 " + QByteArray(SMTPConnection::maxReplyLineLength + 20000, 'x'));
    // The client stops at the cap, which leaves part of the 20000 surplus bytes unread; that must
    // not count as an unfinished script.
    server.allowUnplayedSteps();
    SMTPConnection connection = connectionTo(server);
    const SMTPError error = smtpErrorOf([&] {
        connection.connectAndAuthenticate(
            QStringLiteral("me"), QStringLiteral("pw"), MailAuthMethod::password);
    });
    EXPECT_EQ(error.code(), SMTPError::Code::protocolError);
    EXPECT_TRUE(error.detail().contains(QStringLiteral("longer than")));
}

// One refused recipient fails the whole send: although the first was accepted, neither a RCPT for
// the third nor DATA follows.
TEST(SMTPConnectionTest, RefusedRecipientEndsTheSendBeforeDATA)
{
    ScriptedServer server({ "S: 220 hi", ehlo(), "S: 250 mx", "C: AUTH PLAIN AG1lAHB3", "S: 235 ok",
        "C: MAIL FROM:<me@example.org>", "S: 250 ok", "C: RCPT TO:<a@example.org>", "S: 250 ok",
        "C: RCPT TO:<b@example.org>", "S: 550 5.1.1 No such user" });
    SMTPConnection connection = connectionTo(server);
    connection.connectAndAuthenticate(QStringLiteral("me"), QStringLiteral("pw"), MailAuthMethod::password);
    const SMTPError error = smtpErrorOf([&] {
        connection.sendMessage(QStringLiteral("me@example.org"),
            { QStringLiteral("a@example.org"), QStringLiteral("b@example.org"),
                QStringLiteral("c@example.org") },
            "x\r\n");
    });
    EXPECT_EQ(error, SMTPError::commandRejected(550, QStringLiteral("550 5.1.1 No such user")));
    EXPECT_TRUE(error.isPermanent()) << "an unknown recipient stays unknown";
    EXPECT_TRUE(server.finished()) << server.remainingSteps().toStdString();
}

// An address from an outbox row or the team server must not smuggle a command of its own.
TEST(SMTPConnectionTest, EnvelopeAddressesMustBePlainAddresses)
{
    // The entry ending in a lone line feed matters because $ in a regular expression also matches
    // just before a final line feed, so a pattern anchored that way would let it pass.
    const char* invalid[]
        = { "a@b.org>\r\nRCPT TO:<evil@x.org", "a@b.org\nDATA", "a@b.org\n", "a@b.org\r\n", "\x1b[2Ja@b.org",
              "no-at-sign", "two words@x.org", "<a@b.org>", "a@b.org> SIZE=1", "", "a@", "@b.org" };
    for (const char* address : invalid) {
        SCOPED_TRACE(address);
        for (const bool asSender : { true, false }) {
            ScriptedServer server(
                { "S: 220 hi", ehlo(), "S: 250 mx", "C: AUTH PLAIN AG1lAHB3", "S: 235 ok" });
            SMTPConnection connection = connectionTo(server);
            connection.connectAndAuthenticate(
                QStringLiteral("me"), QStringLiteral("pw"), MailAuthMethod::password);
            const QString bad = QString::fromUtf8(address);
            const SMTPError error = smtpErrorOf([&] {
                // A bad recipient stands behind a valid one, and still not even MAIL FROM goes
                // out. The addresses therefore have to be checked before the first command, not
                // one by one as they are sent.
                connection.sendMessage(asSender ? bad : QStringLiteral("me@example.org"),
                    { QStringLiteral("ok@example.org"), asSender ? QStringLiteral("ok2@example.org") : bad },
                    "x\r\n");
            });
            EXPECT_EQ(error.code(), SMTPError::Code::invalidMessage);
            // visibleText finds nothing to change, so the rejected address is not echoed with its
            // control characters.
            EXPECT_EQ(error.userMessage(), visibleText(error.userMessage()));
            EXPECT_TRUE(server.finished()) << "nothing was sent";
        }
    }
    // The check must not be too strict either: an apostrophe, a plus sign and non-ASCII letters
    // pass, and the letters are sent unencoded. The empty recipient list is not refused locally;
    // DATA follows at once and the server's 554 decides.
    ScriptedServer server({ "S: 220 hi", ehlo(), "S: 250 mx", "C: AUTH PLAIN AG1lAHB3", "S: 235 ok",
        "C: MAIL FROM:<jörg.o'neil+tag@bücher.example>", "S: 250 ok", "C: DATA",
        "S: 554 No valid recipients" });
    SMTPConnection connection = connectionTo(server);
    connection.connectAndAuthenticate(QStringLiteral("me"), QStringLiteral("pw"), MailAuthMethod::password);
    EXPECT_EQ(smtpErrorOf([&] {
        connection.sendMessage(QStringLiteral("jörg.o'neil+tag@bücher.example"), {}, {});
    }).replyCode(),
        554);
    EXPECT_TRUE(server.finished()) << server.remainingSteps().toStdString();
}

// Ends right after the final dot, so a test appends the server's answer to the message as the next
// step. It is built before main runs, which works because machineHostName needs no application
// object.
const QStringList signedInAndMessageSent { "S: 220 hi", ehlo(), "S: 250 mx", "C: AUTH PLAIN AG1lAHB3",
    "S: 235 ok", "C: MAIL FROM:<me@example.org>", "S: 250 ok", "C: RCPT TO:<a@example.org>", "S: 250 ok",
    "C: DATA", "S: 354 go ahead", "C: x", "C: ", "C: ." };

// Once the whole message is out, the server may have taken it. Only a refusal says it was not; after
// anything else sending it again could deliver it twice.
TEST(SMTPConnectionTest, AfterTheMessageOnlyARefusalSaysItWasNotSent)
{
    // "thanks" has no reply code and would be a protocolError earlier in the session; at this
    // point it becomes deliveryUnknown like silence and a close.
    const struct {
        const char* name;
        QString afterMessage;
        SMTPError::Code code;
    } rows[] = {
        { "refused", "S: 554 5.6.0 Rejected", SMTPError::Code::commandRejected },
        { "silent", "S! silence", SMTPError::Code::deliveryUnknown },
        { "closed", "S! close", SMTPError::Code::deliveryUnknown },
        { "garbled", "S: thanks", SMTPError::Code::deliveryUnknown },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedServer server(signedInAndMessageSent + QStringList { row.afterMessage });
        SMTPConnection connection = connectionTo(server);
        connection.connectAndAuthenticate(
            QStringLiteral("me"), QStringLiteral("pw"), MailAuthMethod::password);
        const SMTPError error = smtpErrorOf([&] {
            connection.sendMessage(
                QStringLiteral("me@example.org"), { QStringLiteral("a@example.org") }, "x\r\n");
        });
        EXPECT_EQ(error.code(), row.code);
        EXPECT_TRUE(error.isPermanent()) << "neither may be sent again by itself";
        EXPECT_TRUE(server.finished()) << server.remainingSteps().toStdString();
    }
}

// Each byte restarts the time-out of a read; the reply's deadline still ends the wait.
TEST(SMTPConnectionTest, ATricklingServerRunsIntoTheReplyDeadline)
{
    for (const bool afterMessage : { false, true }) {
        SCOPED_TRACE(afterMessage ? "reply to the message" : "greeting");
        test::LoopbackPeer peer([&](test::LoopbackPeer::Socket& peer) {
            if (afterMessage) {
                // Each reply is followed by reading one client line, starting with the greeting
                // and EHLO. The line read after the 354 is already the "x" of the message, and the
                // loop below takes the rest up to the dot.
                for (const QByteArray reply :
                    { "220 hi", "250 mx", "235 ok", "250 ok", "250 ok", "354 go ahead" }) {
                    peer.write(reply + "\r\n");
                    (void)peer.readLine();
                }
                while (peer.readLine() != ".") { }
            }
            // The peer sends a byte about every 50 ms and no line end, for up to 100 × 50 ms = 5
            // s. A client that restarted its wait with each byte would miss the 3 s limit below.
            // The wait also notices a client that has hung up and ends the loop.
            for (int byte = 0; byte < 100; ++byte) {
                peer.write("2");
                if (!peer.socket.waitForReadyRead(50)
                    && peer.socket.state() != QAbstractSocket::ConnectedState)
                    return;
            }
        });
        // The greeting falls under reply and the answer to the message under messageReply, so both
        // are shortened to 300 ms.
        SMTPConnection connection(QStringLiteral("127.0.0.1"), peer.port(), IMAPSecurityMode::plaintext,
            socketTransportFactory(), { .reply = 300ms, .messageReply = 300ms });
        const auto started = std::chrono::steady_clock::now();
        const QString timedOut
            = SocketTransportError::timedOut(QStringLiteral("waiting for the whole reply")).userMessage();
        if (afterMessage) {
            connection.connectAndAuthenticate(
                QStringLiteral("me"), QStringLiteral("pw"), MailAuthMethod::password);
            const SMTPError error = smtpErrorOf([&] {
                connection.sendMessage(
                    QStringLiteral("me@example.org"), { QStringLiteral("a@example.org") }, "x\r\n");
            });
            EXPECT_EQ(error, SMTPError::deliveryUnknown(timedOut));
        } else {
            // Before the message is out, the time-out arrives as a SocketTransportError, which
            // smtpErrorOf would not catch; after it, the same text is wrapped in deliveryUnknown.
            try {
                connection.connectAndAuthenticate(
                    QStringLiteral("me"), QStringLiteral("pw"), MailAuthMethod::password);
                ADD_FAILURE() << "a trickled greeting was waited for to its end";
            } catch (const SocketTransportError& error) {
                EXPECT_EQ(error.userMessage(), timedOut);
            }
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
    }
}

// Covers a connection that was never opened and a server that closes instead of answering QUIT; an
// exception from disconnect would fail the test.
TEST(SMTPConnectionTest, DisconnectNeverFails)
{
    ScriptedServer unused({});
    SMTPConnection neverConnected = connectionTo(unused);
    neverConnected.disconnect();
    EXPECT_TRUE(unused.finished());

    ScriptedServer closing(
        { "S: 220 hi", ehlo(), "S: 250 mx", "C: AUTH PLAIN AG1lAHB3", "S: 235 ok", "C: QUIT", "S! close" });
    SMTPConnection connection = connectionTo(closing);
    connection.connectAndAuthenticate(QStringLiteral("me"), QStringLiteral("pw"), MailAuthMethod::password);
    connection.disconnect();
    EXPECT_TRUE(closing.transportClosed());
    // The sender is a valid address and an empty recipient list is accepted, so the closed session
    // is what stops this send.
    EXPECT_EQ(smtpErrorOf([&] { connection.sendMessage(QStringLiteral("a@b.c"), {}, {}); }),
        SMTPError::notConnected());
}

}  // namespace
}  // namespace kaplo
