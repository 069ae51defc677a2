#include "ServerLog.h"

#include <QDateTime>

#include <cstdio>
#include <mutex>

namespace kaplo::teamserver {

namespace {

std::mutex& writing()
{
    static std::mutex mutex;
    return mutex;
}

void appendQuoted(QByteArray& line, std::string_view value)
{
    line += '"';
    for (const char character : value) {
        const auto byte = static_cast<unsigned char>(character);
        if (character == '"' || character == '\\') {
            line += '\\';
            line += character;
        } else if (byte < 0x20 || byte == 0x7f) {
            line += QByteArray("\\u00") + QByteArray::number(byte, 16).rightJustified(2, '0');
        } else {
            line += character;
        }
    }
    line += '"';
}

const char* levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "warning";
}

}  // namespace

LogLine::LogLine(std::string_view event)
    : line_("{\"time\":")
{
    appendQuoted(line_, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString());
    key("event");
    appendQuoted(line_, event);
}

LogLine::~LogLine()
{
    const QByteArray whole = line() + '\n';
    const std::lock_guard lock(writing());
    std::fwrite(whole.constData(), 1, static_cast<std::size_t>(whole.size()), stderr);
    std::fflush(stderr);
}

LogLine& LogLine::key(std::string_view name)
{
    line_ += ',';
    appendQuoted(line_, name);
    line_ += ':';
    return *this;
}

LogLine& LogLine::text(std::string_view name, const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    return text(name, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

LogLine& LogLine::text(std::string_view name, std::string_view value)
{
    key(name);
    appendQuoted(line_, value);
    return *this;
}

LogLine& LogLine::number(std::string_view name, qint64 value)
{
    key(name);
    line_ += QByteArray::number(value);
    return *this;
}

LogLine& LogLine::milliseconds(std::string_view name, double value)
{
    key(name);
    line_ += QByteArray::number(value, 'f', 1);
    return *this;
}

LogLine& LogLine::flag(std::string_view name, bool value)
{
    key(name);
    line_ += value ? "true" : "false";
    return *this;
}

void logQtMessagesAsLines()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        LogLine("log")
            .text("level", levelName(type))
            .text("category", context.category ? context.category : "default")
            .text("message", message);
    });
}

}  // namespace kaplo::teamserver
