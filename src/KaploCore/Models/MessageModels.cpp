#include "Models/MessageModels.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

namespace kaplo {

namespace {

// The user-perceived characters of a text.
QStringList graphemeClusters(const QString& text)
{
    QStringList clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            clusters.append(text.sliced(start, end - start));
        start = end;
    }
    return clusters;
}

char32_t firstCodePoint(const QString& cluster)
{
    return cluster.size() > 1 && cluster.at(0).isHighSurrogate() && cluster.at(1).isLowSurrogate()
        ? QChar::surrogateToUcs4(cluster.at(0), cluster.at(1))
        : cluster.at(0).unicode();
}

bool isLetterOrNumber(const QString& cluster)
{
    return QChar::isLetterOrNumber(firstCodePoint(cluster));
}

// Chinese, Japanese and Korean names are written family name first without initials: one character
// from each of two words ("田中 由紀" giving "田由") names nobody, so such a name keeps its first word.
bool isCJK(const QString& cluster)
{
    switch (QChar::script(firstCodePoint(cluster))) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return true;
    default:
        return false;
    }
}

// Maximal runs of letters and numbers, each as its user-perceived characters.
QList<QStringList> words(const QString& text)
{
    QList<QStringList> result;
    QStringList current;
    for (const QString& cluster : graphemeClusters(text)) {
        if (isLetterOrNumber(cluster)) {
            current.append(cluster);
        } else if (!current.isEmpty()) {
            result.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        result.append(current);
    return result;
}

}  // namespace

EmailAddress EmailAddress::make(const std::optional<QString>& name, const QString& address)
{
    return EmailAddress {
        .name = name ? std::optional<QString>(name->trimmed()) : std::nullopt,
        .address = address.trimmed(),
    };
}

QString EmailAddress::displayName() const
{
    return name && !name->isEmpty() ? *name : address;
}

QString EmailAddress::formatted() const
{
    if (name && !name->isEmpty() && name->compare(address, Qt::CaseInsensitive) != 0)
        return *name + QStringLiteral(" <") + address + QLatin1Char('>');
    return address;
}

QString EmailAddress::initials() const
{
    const QList<QStringList> found = words(displayName());
    QString result;
    if (!found.isEmpty() && isCJK(found.first().first())) {
        result = found.first().mid(0, 2).join(QString());
    } else if (found.size() >= 2) {
        result = found.at(0).first() + found.at(1).first();
    } else if (found.size() == 1) {
        result = found.first().mid(0, 2).join(QString());
    } else {
        result = graphemeClusters(address).mid(0, 2).join(QString());
    }
    return result.toUpper();
}

QString messageKey(const QUuid& accountID, const QString& folderName, quint32 uid)
{
    return json::uuidText(accountID) + QStringLiteral("::") + folderName + QStringLiteral("::")
        + QString::number(uid);
}

QString EmailMessage::id() const
{
    return messageKey(accountID, folderName, uid);
}

EmailAddress EmailMessage::primarySender() const
{
    if (!from.isEmpty())
        return from.first();
    return EmailAddress::make(std::nullopt, QStringLiteral("Unknown Sender"));
}

QString toString(MessageFilter filter)
{
    switch (filter) {
    case MessageFilter::all:
        return QCoreApplication::translate("kaplo::MessageModels", "All");
    case MessageFilter::unread:
        return QCoreApplication::translate("kaplo::MessageModels", "Unread");
    case MessageFilter::flagged:
        return QCoreApplication::translate("kaplo::MessageModels", "Starred");
    }
    Q_UNREACHABLE();
}

template <> QList<MessageFilter> allCases<MessageFilter>()
{
    return { MessageFilter::all, MessageFilter::unread, MessageFilter::flagged };
}

size_t qHash(const EmailAddress& a, size_t seed)
{
    return hashing::hashFields(seed, a.name, a.address);
}

size_t qHash(const EmailAttachment& a, size_t seed)
{
    return hashing::hashFields(
        seed, a.id, a.filename, a.mimeType, a.sizeBytes, a.contentID, a.isInline, a.data);
}

size_t qHash(const EmailMessage& m, size_t seed)
{
    seed = hashing::hashFields(seed, m.accountID, m.folderName, m.uid, m.messageID, m.inReplyTo, m.references,
        m.threadID, m.subject, m.from, m.to, m.cc, m.date, m.snippet);
    return hashing::hashFields(seed, m.isRead, m.isFlagged, m.isAnswered, m.hasAttachments, m.sizeBytes,
        m.flags, m.bodyLoaded, m.textBody, m.htmlBody, m.rawHeaders, m.attachments, m.workflow,
        m.previewText);
}

QJsonObject toJson(const EmailAddress& a)
{
    return json::ObjectWriter().set("name", a.name).set("address", a.address).object();
}

QJsonObject toJson(const EmailAttachment& a)
{
    return json::ObjectWriter()
        .set("id", a.id)
        .set("filename", a.filename)
        .set("mimeType", a.mimeType)
        .set("sizeBytes", a.sizeBytes)
        .set("contentID", a.contentID)
        .set("isInline", a.isInline)
        .set("data", a.data)
        .object();
}

template <> EmailAddress fromJson<EmailAddress>(const QJsonValue& value)
{
    const json::ObjectReader in(value);
    return EmailAddress {
        .name = in.optional<QString>("name"),
        .address = in.required<QString>("address"),
    };
}

template <> EmailAttachment fromJson<EmailAttachment>(const QJsonValue& value)
{
    const json::ObjectReader in(value);
    return EmailAttachment {
        .id = in.required<QString>("id"),
        .filename = in.required<QString>("filename"),
        .mimeType = in.required<QString>("mimeType"),
        .sizeBytes = in.required<qint64>("sizeBytes"),
        .contentID = in.optional<QString>("contentID"),
        .isInline = in.required<bool>("isInline"),
        .data = in.optional<QByteArray>("data"),
    };
}

}  // namespace kaplo
