#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <optional>

namespace kaplo {

// The waits and limits of the team event stream; tests shorten them.
struct TeamEventStreamTimings {
    // After a reply whose status is not 200.
    std::chrono::milliseconds waitAfterRefusal = std::chrono::seconds(10);
    // After a failed connection or a failed read.
    std::chrono::milliseconds waitAfterFailure = std::chrono::seconds(8);
    // A connection that brings no byte for this long counts as a failed read.
    std::chrono::milliseconds inactivityTimeout = std::chrono::seconds(300);
    // A line that grows beyond this many bytes counts as a failed read, so that a server cannot make the
    // client buffer without end.
    qsizetype maxLineBytes = 64 * 1024;
};

// What the event stream learns of its server.
enum class TeamStreamState {
    connected,  // the server accepted a connection of the stream
    away,  // no connection, or a reply other than 200 and 401: the stream tries again
    sessionEnded,  // 401: the session's token is no longer valid, and the stream has ended
};

// Cuts the bytes of the event stream into lines at LF, CR or CR LF, however the bytes are split
// across reads. A CR LF split between two reads still ends just one line.
class TeamEventLineSplitter {
public:
    explicit TeamEventLineSplitter(qsizetype maxLineBytes);

    void append(QByteArrayView bytes);
    // The next complete line without its line break, or none while the rest is still incomplete.
    [[nodiscard]] std::optional<QByteArray> nextLine();
    // The unterminated last line of a body that ended normally, if it holds anything.
    [[nodiscard]] std::optional<QByteArray> takeRemainder();
    // A line longer than the limit arrived or is still arriving.
    [[nodiscard]] bool overflowed() const { return overflowed_; }

private:
    qsizetype maxLineBytes_;
    QByteArray buffer_;
    qsizetype position_ = 0;
    // Where the search for the next line break goes on: no break lies between position_ and here.
    qsizetype scanFrom_ = 0;
    bool skipLineFeed_ = false;
    bool overflowed_ = false;
};

// The event-name state of one connection: an "event:" line sets the pending name, a "data:" line
// reports it once. Both prefixes must stand at the very start of the line, in this letter case.
class TeamEventNameTracker {
public:
    // The server greets each connection with a "connected" event. On a connection that follows a lost
    // one it is reported too: what changed while the stream was away was never announced on it.
    explicit TeamEventNameTracker(bool reportGreeting = false)
        : reportGreeting_(reportGreeting)
    {
    }

    // The name to report for this line, if any.
    [[nodiscard]] std::optional<QString> take(const QString& line);

private:
    bool reportGreeting_;
    QString pendingName_;
};

}  // namespace kaplo
