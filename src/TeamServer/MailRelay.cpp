#include "MailRelay.h"

#include "Models/MailError.h"
#include "SMTP/SMTPConnection.h"

#include <QDateTime>
#include <QLocale>
#include <QLoggingCategory>
#include <QUuid>

namespace kaplo::teamserver {

Q_LOGGING_CATEGORY(logMailRelay, "fennowick.teamserver.mail")

namespace {

constexpr auto relayDeadline = std::chrono::seconds(30);

QByteArray messageBytes(const QString& from, const OutgoingMail& mail)
{
    const QString date
        = QLocale::c().toString(QDateTime::currentDateTimeUtc(), u"ddd, dd MMM yyyy hh:mm:ss +0000");
    const QString domain = from.section(u'@', 1);
    QString text = mail.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    // The subjects are the server's own ASCII texts; the body may hold a team's or a person's name.
    return QStringLiteral("Date: %1\r\nFrom: %2\r\nTo: %3\r\nSubject: %4\r\nMessage-ID: <%5@%6>\r\n"
                          "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n"
                          "Content-Transfer-Encoding: 8bit\r\n\r\n%7\r\n")
        .arg(date, from, mail.to, mail.subject, QUuid::createUuid().toString(QUuid::WithoutBraces), domain,
            text)
        .toUtf8();
}

}  // namespace

MailRelay::MailRelay(MailRelaySettings settings)
    : settings_(std::move(settings))
{
}

bool MailRelay::send(const OutgoingMail& mail) const noexcept
{
    try {
        SMTPConnection connection(settings_.host, settings_.port, settings_.security,
            socketTransportFactory(), SMTPDeadlines { relayDeadline, relayDeadline });
        connection.connectAndAuthenticate(settings_.username, settings_.password, MailAuthMethod::password);
        connection.sendMessage(settings_.from, { mail.to }, messageBytes(settings_.from, mail));
        connection.disconnect();
        return true;
    } catch (const MailError& error) {
        qCWarning(logMailRelay) << "the mail relay" << settings_.host
                                << "did not take a mail:" << error.userMessage();
    } catch (const std::exception& error) {
        qCWarning(logMailRelay) << "the mail relay" << settings_.host
                                << "did not take a mail:" << error.what();
    }
    return false;
}

}  // namespace kaplo::teamserver
