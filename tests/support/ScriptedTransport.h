#pragma once

#include "Networking/SocketTransport.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace kaplo::test {

// A fake mail server that plays a transcript through in-memory transports, for protocol unit tests
// (IMAP, SMTP). The test writes the conversation as lines:
//
//   "C: A0001 LOGIN \"me\" \"pw\""   the client must send exactly this line (CR LF is added)
//   "S: * OK ready"                  the server sends this line (CR LF is added)
//   "C! tls localhost"               the client must upgrade the transport to TLS for this host here
//   "C! tls localhost refused: why"  ... and the handshake fails (tlsUpgradeFailed with the detail)
//   "S! close"                       the server has closed: reads fail "Connection closed by server"
//   "S! silence"                     the server says nothing: the next read times out
//   "S! quiet"                       the server says nothing until the client sends: each read waits
//                                    out its time-out, then times out
//   "S! empty"                       the next read returns no bytes
//   "S! refuse"                      (first line only) connect fails "Connection refused"
//
// Client bytes are compared as one stream, however the client splits them into sends; any byte that
// differs from the transcript fails the test and the send. Consecutive "S:" lines reach the client in
// one read, as from a fast server, unless setChunkSize() cuts them smaller. A transcript must be played
// to its end: steps left unplayed when the server goes fail the test.
class ScriptedServer {
public:
    explicit ScriptedServer(const QStringList& transcript);
    ~ScriptedServer();

    // Raw steps for bytes a line cannot carry (literals without a line end, binary data).
    ScriptedServer& clientSends(const QByteArray& bytes);
    ScriptedServer& serverSends(const QByteArray& bytes);
    // Delivers server bytes in reads of at most this many bytes (1 shows framing independence).
    void setChunkSize(qsizetype bytes);
    // For a test whose point is that the client stops reading before the transcript's end (a reply
    // beyond its limits): steps left unplayed then fail nothing.
    void allowUnplayedSteps();

    // Every transport made here plays the one transcript, so a session's reconnect continues it.
    [[nodiscard]] SocketTransportFactory factory();
    [[nodiscard]] std::unique_ptr<SocketTransport> makeTransport();

    // Whether every step was played, and a description of the first step left when not.
    [[nodiscard]] bool finished() const;
    [[nodiscard]] QString remainingSteps() const;
    // What the client asked of the transports.
    [[nodiscard]] QList<double> connectTimeouts() const;
    [[nodiscard]] QList<double> receiveTimeouts() const;
    [[nodiscard]] bool transportClosed() const;
    // The security modes the factory was asked for, in order.
    [[nodiscard]] QList<IMAPSecurityMode> requestedSecurity() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace kaplo::test
