/*
 * Plays scripted IMAP conversations against IMAPConnection to check sign-in, the STARTTLS upgrade,
 * error reporting, time-outs and disconnecting without a network. A transcript lists the steps in
 * order: "S:" is a line from the server, "C:" a line the client has to send, and "S!" or "C!" a
 * transport event such as a closed connection or a TLS handshake. Session ties one scripted server
 * to one connection, and its signIn() turns exceptions into an Outcome. describe() makes that
 * Outcome text, so a table can compare success and both error families in the same way.
 */
#include "IMAP/IMAPConnection.h"

#include "Auth/OAuth2Provider.h"
#include "IMAP/IMAPError.h"
#include "support/ForwardingTransport.h"
#include "support/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

using kaplo::IMAPConnection;
using kaplo::IMAPError;
using kaplo::IMAPSecurityMode;
using kaplo::MailAuthMethod;
using kaplo::SocketTransportError;
using kaplo::test::ForwardingTransport;
using kaplo::test::ScriptedServer;

namespace {

// The "C! tls" steps spell this host out, so they have to change together with it.
const QString kHost = QStringLiteral("imap.example.com");

// What a session operation ended with: success, or one of the two error families it may raise.
using Outcome = std::variant<std::monostate, IMAPError, SocketTransportError>;

// Returns std::monostate when the operation ends normally. An exception of another type is not
// caught and fails the running test.
Outcome outcomeOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const IMAPError& error) {
        return error;
    } catch (const SocketTransportError& error) {
        return error;
    }
    return std::monostate();
}

// Outcomes are compared through this text. The type prefix keeps an IMAPError and a
// SocketTransportError with the same message apart.
std::string describe(const Outcome& outcome)
{
    if (const auto* error = std::get_if<IMAPError>(&outcome))
        return "IMAPError: " + error->userMessage().toStdString();
    if (const auto* error = std::get_if<SocketTransportError>(&outcome))
        return "SocketTransportError: " + error->userMessage().toStdString();
    return "success";
}

// Plays `transcript` against a session that signs in with `method`.
struct Session {
    // The port is 993 in every mode, STARTTLS and plaintext included; the transcript and the mode
    // shape the session, not the port.
    Session(const QStringList& transcript, IMAPSecurityMode security = IMAPSecurityMode::tls)
        : server(transcript)
        , connection(kHost, 993, security, server.factory())
    {
    }

    // The default name and password appear literally in the LOGIN lines of the transcripts, so
    // changing them here means changing those too.
    Outcome signIn(const QString& user = QStringLiteral("alice"),
        const QString& password = QStringLiteral("pw"), MailAuthMethod method = MailAuthMethod::password)
    {
        return outcomeOf([&] { connection.connectAndAuthenticate(user, password, method); });
    }

    // Must stay declared before the connection: members are constructed in this order, and the
    // connection's initializer calls server.factory(). Destruction runs in reverse, so the server
    // also outlives the connection.
    ScriptedServer server;
    IMAPConnection connection;
};

// A macro, so that a failure is reported at the line of the calling test. It prints the steps that
// were not reached.
#define EXPECT_TRANSCRIPT_PLAYED(run)                                                                        \
    EXPECT_TRUE((run).server.finished()) << (run).server.remainingSteps().toStdString()

}  // namespace

TEST(IMAPConnectionTest, GreetingDecidesWhetherTheSessionGoesOn)
{
    struct Row {
        const char* name;
        QStringList transcript;
        Outcome expected;
        QStringList capabilities;
    };
    // The tags show which commands were sent. Capabilities in the greeting make LOGIN the first
    // command, A0001; without them CAPABILITY takes A0001 and LOGIN becomes A0002. PREAUTH does
    // not skip the sign-in on a TLS session, and a BYE greeting ends it with the whole line as the
    // error's detail.
    const Row rows[] = {
        { "greeting with capabilities saves the CAPABILITY command",
            { "S: * OK [CAPABILITY IMAP4rev1 IDLE MOVE] ready", "C: A0001 LOGIN \"alice\" \"pw\"",
                "S: A0001 OK done" },
            std::monostate(), { "IMAP4REV1", "IDLE", "MOVE" } },
        { "lower-case greeting without capabilities",
            { "S: * ok hello", "C: A0001 CAPABILITY", "S: * CAPABILITY IMAP4rev1 UIDPLUS", "S: A0001 OK",
                "C: A0002 LOGIN \"alice\" \"pw\"", "S: A0002 OK done" },
            std::monostate(), { "IMAP4REV1", "UIDPLUS" } },
        { "PREAUTH on a TLS session goes on to sign in",
            { "S: * PREAUTH [CAPABILITY IMAP4rev1] welcome back", "C: A0001 LOGIN \"alice\" \"pw\"",
                "S: A0001 OK already" },
            std::monostate(), { "IMAP4REV1" } },
        { "server too busy", { "S: * BYE Too many connections" },
            IMAPError::connectionFailed("* BYE Too many connections"), {} },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session run(row.transcript);
        const Outcome outcome = run.signIn();
        EXPECT_EQ(describe(outcome), describe(row.expected));
        EXPECT_TRANSCRIPT_PLAYED(run);
        // The names are lowered before the lookup, so "IMAP4rev1" from the server has to be found
        // as "imap4rev1". The failing row has an empty list and checks nothing here.
        for (const QString& capability : row.capabilities)
            EXPECT_TRUE(run.connection.supportsCapability(capability.toLower())) << capability.toStdString();
    }
}

TEST(IMAPConnectionTest, StartTLSUpgradesThenForgetsAndRefreshesCapabilities)
{
    // Single bytes split every line, including its CR LF, so the session has to join reads before
    // it parses.
    for (qsizetype chunkSize : { 0, 1 }) {
        SCOPED_TRACE(chunkSize == 1 ? "server bytes one at a time" : "server bytes in one read");
        // The greeting announces LOGINDISABLED, yet LOGIN is expected as A0003: the block is
        // judged by the list fetched after the handshake, not by the one from before it.
        Session run(
            { "S: * OK [CAPABILITY IMAP4rev1 STARTTLS LOGINDISABLED] hi", "C: A0001 STARTTLS",
                "S: A0001 OK Begin TLS negotiation now", "C! tls imap.example.com", "C: A0002 CAPABILITY",
                "S: * CAPABILITY IMAP4rev1 AUTH=PLAIN IDLE", "S: A0002 OK", "C: A0003 LOGIN \"alice\" \"pw\"",
                "S: A0003 OK [CAPABILITY IMAP4rev1 IDLE MOVE] Logged in" },
            IMAPSecurityMode::starttls);
        run.server.setChunkSize(chunkSize);
        EXPECT_EQ(describe(run.signIn()), "success");
        EXPECT_TRANSCRIPT_PLAYED(run);
        // One entry means one transport was requested: the upgrade happens on the existing
        // connection, without opening a second one.
        EXPECT_EQ(run.server.requestedSecurity(), QList<IMAPSecurityMode> { IMAPSecurityMode::starttls });
        EXPECT_FALSE(run.connection.supportsCapability("LOGINDISABLED"));
        EXPECT_FALSE(run.connection.supportsCapability("STARTTLS"));
        // AUTH=PLAIN comes only from the A0002 reply and MOVE only from the OK of LOGIN. Finding
        // both shows that capabilities sent with the sign-in are added to the list, whereas the
        // handshake clears it.
        EXPECT_TRUE(run.connection.supportsCapability("AUTH=PLAIN"));
        EXPECT_TRUE(run.connection.supportsCapability("MOVE"));
    }
}

TEST(IMAPConnectionTest, StartTLSSessionRefusesWhatWouldLeaveItUnprotected)
{
    struct Row {
        const char* name;
        QStringList transcript;
        Outcome expected;
    };
    // No transcript here contains a LOGIN, because each session must stop before credentials are
    // sent. Data between the OK and the handshake arrived unencrypted and must not count as part
    // of the TLS session. A NO to STARTTLS is a failed command rather than a failed sign-in, and
    // the handshake error keeps its transport type, with the text after "refused:" as its detail.
    const Row rows[] = {
        { "response injected after the STARTTLS reply, before the handshake",
            { "S: * OK hi", "C: A0001 STARTTLS", "S: A0001 OK Begin TLS negotiation now",
                "S: * CAPABILITY IMAP4rev1 AUTH=PLAIN" },
            IMAPError::tlsUpgradeFailed("The server sent data before the TLS handshake.") },
        { "PREAUTH greeting: STARTTLS is no longer possible", { "S: * PREAUTH ready" },
            IMAPError::tlsUpgradeFailed(
                "The server signed in before STARTTLS (PREAUTH), so the connection cannot be secured.") },
        { "STARTTLS refused", { "S: * OK hi", "C: A0001 STARTTLS", "S: A0001 NO not now" },
            IMAPError::commandFailed("NO not now") },
        { "handshake failure of the transport passes through",
            { "S: * OK hi", "C: A0001 STARTTLS", "S: A0001 OK",
                "C! tls imap.example.com refused: bad certificate" },
            SocketTransportError::tlsUpgradeFailed("bad certificate") },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session run(row.transcript, IMAPSecurityMode::starttls);
        EXPECT_EQ(describe(run.signIn()), describe(row.expected));
    }
}

TEST(IMAPConnectionTest, LoginArgumentsAreQuotedAndLineBreaksNeverReachTheServer)
{
    {
        Session run(
            { "S: * OK [CAPABILITY IMAP4rev1] hi", R"(C: A0001 LOGIN "me\"x\\y" "p w\\")", "S: A0001 OK" });
        EXPECT_EQ(describe(run.signIn(QStringLiteral(R"(me"x\y)"), QStringLiteral(R"(p w\)"))), "success");
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
    // A CR LF in the user name would end the LOGIN line and turn the rest into a command of its
    // own, here DELETE INBOX. A lone LF and a NUL in the password are refused in the same way.
    const std::pair<QString, QString> injections[] = {
        { QStringLiteral("alice\r\nA0002 DELETE INBOX"), QStringLiteral("pw") },
        { QStringLiteral("alice"), QStringLiteral("pw\n") },
        { QStringLiteral("alice"), QStringLiteral("p") + QChar(0) + QStringLiteral("w") },
    };
    for (const auto& [user, password] : injections) {
        SCOPED_TRACE(user.toStdString() + " / " + password.toStdString());
        // The script expects no client line after the greeting, so the text has to be rejected
        // before any part of LOGIN is written.
        Session run({ "S: * OK [CAPABILITY IMAP4rev1] hi" });
        EXPECT_EQ(describe(run.signIn(user, password)),
            describe(IMAPError::authenticationFailed(
                "Text with a line break or NUL character cannot be sent to the server.")));
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
}

TEST(IMAPConnectionTest, SignInOutcomes)
{
    // Also serves as the password in the LOGIN rows, which is why their transcripts contain it.
    const QString token = QStringLiteral("ya29.token");
    // Built with the XOAUTH2Protocol helper, so the rows check where the response stands in the
    // command and not how it is encoded.
    const QString xoauth2 = kaplo::XOAUTH2Protocol::saslInitialResponse(QStringLiteral("alice"), token);
    struct Row {
        const char* name;
        MailAuthMethod method;
        QStringList transcript;
        Outcome expected;
        // Null means that the row has no capability to look up after the sign-in.
        const char* harvestedCapability;
    };
    // New capabilities may arrive as an untagged line before the OK or inside the OK itself, and
    // both must be picked up. After the "+" challenge the client has to send an empty line,
    // because the server gives its tagged NO only then. An unknown completion word such as MAYBE
    // ends the command without an error, but its capability code is ignored.
    const Row rows[] = {
        { "wrong password", MailAuthMethod::password,
            { "S: * OK [CAPABILITY IMAP4rev1] hi", "C: A0001 LOGIN \"alice\" \"ya29.token\"",
                "S: A0001 NO [AUTHENTICATIONFAILED] Invalid credentials" },
            IMAPError::authenticationFailed("NO [AUTHENTICATIONFAILED] Invalid credentials"), nullptr },
        { "LOGIN answered BAD", MailAuthMethod::password,
            { "S: * OK [CAPABILITY IMAP4rev1] hi", "C: A0001 LOGIN \"alice\" \"ya29.token\"",
                "S: A0001 BAD no" },
            IMAPError::authenticationFailed("BAD no"), nullptr },
        { "LOGIN returns an untagged CAPABILITY", MailAuthMethod::password,
            { "S: * OK [CAPABILITY IMAP4rev1] hi", "C: A0001 LOGIN \"alice\" \"ya29.token\"",
                "S: * CAPABILITY IMAP4rev1 UIDPLUS", "S: A0001 OK" },
            std::monostate(), "UIDPLUS" },
        { "XOAUTH2 accepted", MailAuthMethod::googleOAuth2,
            { "S: * OK [CAPABILITY IMAP4rev1] hi", "C: A0001 AUTHENTICATE XOAUTH2 " + xoauth2,
                "S: A0001 OK [CAPABILITY IMAP4rev1 IDLE] Logged in" },
            std::monostate(), "IDLE" },
        { "XOAUTH2 token refused after an error challenge", MailAuthMethod::microsoftOAuth2,
            { "S: * OK [CAPABILITY IMAP4rev1] hi", "C: A0001 AUTHENTICATE XOAUTH2 " + xoauth2,
                "S: + eyJzdGF0dXMiOiI0MDEifQ==", "C: ", "S: A0001 NO [AUTHENTICATIONFAILED] Invalid token" },
            IMAPError::authenticationFailed("NO [AUTHENTICATIONFAILED] Invalid token"), nullptr },
        { "completion neither OK, NO nor BAD ends the command without harvesting", MailAuthMethod::password,
            { "S: * OK [CAPABILITY IMAP4rev1] hi", "C: A0001 LOGIN \"alice\" \"ya29.token\"",
                "S: A0001 MAYBE [CAPABILITY XYZZY]" },
            std::monostate(), nullptr },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session run(row.transcript);
        EXPECT_EQ(describe(run.signIn(QStringLiteral("alice"), token, row.method)), describe(row.expected));
        EXPECT_TRANSCRIPT_PLAYED(run);
        if (row.harvestedCapability) {
            EXPECT_TRUE(run.connection.supportsCapability(row.harvestedCapability));
        }
        // Only the MAYBE reply mentions XYZZY, so this check matters for that row and holds
        // trivially for the others.
        EXPECT_FALSE(run.connection.supportsCapability("XYZZY"));
    }
}

// RFC 3501 7.2.1: no LOGIN to a server that announces LOGINDISABLED, whichever way it announces it.
// The sign-in ends before the password is written, and the session closes without a LOGOUT.
TEST(IMAPConnectionTest, LoginDisabledSendsNoPassword)
{
    // Without TLS, encrypting the connection may lift the ban, so the error asks for that. Under
    // TLS this advice would be useless, hence the different error in the last row.
    const IMAPError clear = IMAPError::encryptionRequired();
    const struct {
        const char* name;
        IMAPSecurityMode security;
        QStringList transcript;
        // Not an Outcome, since every row must fail; describe() accepts it through the implicit
        // conversion to the variant.
        IMAPError expected;
    } rows[] = {
        { "in the greeting", IMAPSecurityMode::plaintext,
            { "S: * OK [CAPABILITY IMAP4rev1 STARTTLS LOGINDISABLED] hi" }, clear },
        { "asked after a greeting without capabilities (Cyrus)", IMAPSecurityMode::plaintext,
            { "S: * OK hi", "C: A0001 CAPABILITY", "S: * CAPABILITY IMAP4rev1 STARTTLS LoginDisabled",
                "S: A0001 OK done" },
            clear },
        { "still under TLS: the server takes no password at all", IMAPSecurityMode::tls,
            { "S: * OK [CAPABILITY IMAP4rev1 LOGINDISABLED AUTH=GSSAPI] hi" },
            IMAPError::authenticationFailed(
                "The server does not accept a password sign-in (LOGINDISABLED).") },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Session run(row.transcript, row.security);
        EXPECT_EQ(describe(run.signIn()), describe(row.expected));
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
}

TEST(IMAPConnectionTest, TransportFailuresReachTheCallerUnchanged)
{
    struct Row {
        const char* name;
        QStringList transcript;
        Outcome expected;
    };
    // The first three failures are raised by the transport and must arrive with type and text
    // intact. An empty read raises nothing there, so the session itself has to report it, as an
    // IMAPError, instead of reading on without progress.
    const Row rows[] = {
        { "connection refused", { "S! refuse" },
            SocketTransportError::connectionFailed("Connection refused") },
        { "silent server", { "S! silence" }, SocketTransportError::timedOut("waiting for server data") },
        { "server closes during sign-in",
            { "S: * OK [CAPABILITY IMAP4rev1] hi", "C: A0001 LOGIN \"alice\" \"pw\"", "S! close" },
            SocketTransportError::connectionFailed("Connection closed by server") },
        { "a read that brings nothing", { "S! empty" },
            IMAPError::connectionFailed("Empty read from server") },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session run(row.transcript);
        EXPECT_EQ(describe(run.signIn()), describe(row.expected));
        EXPECT_TRANSCRIPT_PLAYED(run);
    }
}

TEST(IMAPConnectionTest, EachWaitGetsItsOwnTimeOut)
{
    Session run({ "S: * OK hi", "C: A0001 CAPABILITY", "S: * CAPABILITY IMAP4rev1", "S: A0001 OK",
        "C: A0002 LOGIN \"alice\" \"pw\"", "S: A0002 OK" });
    // Small reads make one reply take several waits. "* OK hi" with its CR LF is 9 bytes, so the
    // greeting takes three reads of 4, 4 and 1 bytes, at indexes 0 to 2.
    run.server.setChunkSize(4);
    EXPECT_EQ(describe(run.signIn()), "success");
    EXPECT_EQ(run.server.connectTimeouts(), QList<double> { 20 });
    const QList<double> timeouts = run.server.receiveTimeouts();
    // Has to be an ASSERT: first() needs a non-empty list, and with three entries or fewer the
    // loop below would check nothing.
    ASSERT_GE(timeouts.size(), 4);
    EXPECT_EQ(timeouts.first(), 20) << "greeting";
    // Index 3 is the first read after the greeting. Each read of the CAPABILITY and LOGIN replies
    // must get the full 30; a deadline shared between reads would show shrinking values.
    for (qsizetype index = 3; index < timeouts.size(); ++index)
        EXPECT_EQ(timeouts[index], 30) << "command read " << index;
}

// The transcripts end with LOGOUT: a wait for its answer would fail them.
TEST(IMAPConnectionTest, DisconnectLogsOutWithoutWaitingClosesAndNeverFails)
{
    {
        SCOPED_TRACE("never connected: nothing happens");
        Session run({});
        run.connection.disconnect();
        // An empty list shows that the factory was never asked for a transport, so disconnecting
        // does not open a connection just to close it.
        EXPECT_TRUE(run.server.requestedSecurity().isEmpty());
    }
    {
        SCOPED_TRACE("signed in: LOGOUT, then closed twice");
        Session run({ "S: * OK [CAPABILITY IMAP4rev1] hi", "C: A0001 LOGIN \"alice\" \"pw\"", "S: A0001 OK",
            "C: A0002 LOGOUT" });
        EXPECT_EQ(describe(run.signIn()), "success");
        run.connection.disconnect();
        EXPECT_TRANSCRIPT_PLAYED(run);
        EXPECT_TRUE(run.server.transportClosed());
        // The script has no steps left, so this second call must neither send another LOGOUT nor
        // throw.
        run.connection.disconnect();
    }
    {
        SCOPED_TRACE("LOGOUT cannot be sent: closed all the same");
        // Has no LOGOUT step, because the hook below throws when that command is sent. It is
        // declared before the connection because the factory lambda holds it by reference.
        ScriptedServer server(
            { "S: * OK [CAPABILITY IMAP4rev1] hi", "C: A0001 LOGIN \"alice\" \"pw\"", "S: A0001 OK" });
        IMAPConnection connection(
            kHost, 993, IMAPSecurityMode::tls, [&](const QString&, quint16, IMAPSecurityMode) {
                return std::make_unique<ForwardingTransport>(
                    server.makeTransport(), [](const QByteArray& bytes) {
                        // Matches the end of the bytes because a tag comes first, as in "A0002
                        // LOGOUT". The LOGIN command passes, so the failure strikes only while
                        // disconnecting.
                        if (bytes.endsWith(" LOGOUT\r\n"))
                            throw SocketTransportError::connectionFailed(QStringLiteral("Broken pipe"));
                    });
            });
        // Called without outcomeOf(), so a failing sign-in throws out of the test instead of being
        // mistaken for the broken LOGOUT.
        connection.connectAndAuthenticate(
            QStringLiteral("alice"), QStringLiteral("pw"), MailAuthMethod::password);
        // The "Broken pipe" error must be swallowed here, and the transport must still be closed
        // afterwards.
        connection.disconnect();
        EXPECT_TRUE(server.finished()) << server.remainingSteps().toStdString();
        EXPECT_TRUE(server.transportClosed());
    }
    {
        SCOPED_TRACE("after a failed sign-in");
        // The BYE stops the sign-in before any command is sent, so LOGOUT gets the first tag,
        // A0001. The failed sign-in leaves the transport open, and closing it is left to
        // disconnect().
        Session run({ "S: * BYE busy", "C: A0001 LOGOUT" });
        EXPECT_NE(describe(run.signIn()), "success");
        run.connection.disconnect();
        EXPECT_TRANSCRIPT_PLAYED(run);
        EXPECT_TRUE(run.server.transportClosed());
    }
}
