#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

// The server's log: one line of JSON per request and per notable event on stderr, where journald takes
// it. Values are escaped, so that no text a client sends can begin a line of its own. Callers pass no
// token, password, code, request or reply body, nor any mail's text.

namespace kaplo::teamserver {

// Written when it goes out of scope; safe from any thread.
class LogLine {
public:
    explicit LogLine(std::string_view event);
    ~LogLine();
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    LogLine& text(std::string_view key, const QString& value);
    LogLine& text(std::string_view key, std::string_view value);
    LogLine& text(std::string_view key, const char* value) { return text(key, std::string_view(value)); }
    LogLine& number(std::string_view key, qint64 value);
    LogLine& milliseconds(std::string_view key, double value);
    LogLine& flag(std::string_view key, bool value);

    // The line as it will be written, without its line break.
    [[nodiscard]] QByteArray line() const { return line_ + '}'; }

private:
    LogLine& key(std::string_view name);

    QByteArray line_;
};

// Sends Qt's own log messages (those of the shared mail code too) out as lines of this log.
void logQtMessagesAsLines();

}  // namespace kaplo::teamserver
