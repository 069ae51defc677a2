#include "MIME/MailtoLink.h"

#include "MIME/MIMEEngine.h"

#include <QCoreApplication>

namespace kaplo {

namespace {

QString percentDecoded(QByteArrayView encoded)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded.toByteArray()));
}

bool holdsLineBreak(const QString& value)
{
    return value.contains(u'\r') || value.contains(u'\n');
}

// A header field's value with its percent-encoding undone; refused when it holds a line break, also
// one that only its encoded words spell.
QString headerValue(const QString& field, QByteArrayView encoded)
{
    const QString value = percentDecoded(encoded);
    if (holdsLineBreak(value) || holdsLineBreak(MIMEEngine::decodeRFC2047(value)))
        throw MailtoLinkError::lineBreakInHeader(field);
    return value;
}

// The address parser decodes the encoded words of each name itself, after splitting the list, so
// that a comma inside an encoded name does not split it.
QList<EmailAddress> addresses(const QString& field, QByteArrayView encoded)
{
    return MIMEEngine::parseAddressList(headerValue(field, encoded));
}

QString bodyText(QByteArrayView encoded)
{
    QString body = percentDecoded(encoded);
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(u'\r', u'\n');
    return body;
}

}  // namespace

QString MailtoLinkError::userMessage() const
{
    switch (code_) {
    case Code::notAMailtoLink:
        return QCoreApplication::translate("kaplo::MailtoLinkError", "The link is not a mail link.");
    case Code::tooLong:
        return QCoreApplication::translate("kaplo::MailtoLinkError", "The mail link is too long.");
    case Code::lineBreakInHeader:
        return QCoreApplication::translate(
            "kaplo::MailtoLinkError", "The mail link puts a line break in its \"%1\" field.")
            .arg(detail_);
    }
    Q_UNREACHABLE();
}

MailtoLink parseMailtoLink(const QUrl& link)
{
    if (link.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0)
        throw MailtoLinkError::notAMailtoLink();
    // The encoded form keeps "%26", "%3D" and "%2C" apart from the delimiters they stand for.
    const QByteArray path = link.path(QUrl::FullyEncoded).toUtf8();
    const QByteArray query = link.query(QUrl::FullyEncoded).toUtf8();
    if (path.size() + query.size() > maximumMailtoLinkBytes)
        throw MailtoLinkError::tooLong();

    MailtoLink result;
    result.to = addresses(QStringLiteral("to"), path);
    bool haveSubject = false;
    bool haveBody = false;
    for (const QByteArray& item : query.split('&')) {
        const qsizetype equals = item.indexOf('=');
        if (equals < 0)
            continue;
        const QString name = percentDecoded(item.first(equals));
        const QByteArrayView value = QByteArrayView(item).sliced(equals + 1);
        const QString field = name.toLower();
        if (field == u"to") {
            result.to += addresses(name, value);
        } else if (field == u"cc") {
            result.cc += addresses(name, value);
        } else if (field == u"bcc") {
            result.bcc += addresses(name, value);
        } else if (field == u"subject" && !haveSubject) {
            result.subject = MIMEEngine::decodeRFC2047(headerValue(name, value));
            haveSubject = true;
        } else if (field == u"body" && !haveBody) {
            result.body = bodyText(value);
            haveBody = true;
        }
    }
    return result;
}

}  // namespace kaplo
