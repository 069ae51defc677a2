#include "IMAP/MessageFile.h"

#include "IMAP/IMAPSyncService_p.h"
#include "MIME/MIMEEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace kaplo {

namespace {

// Whether the bytes start as an Internet message does: a header block that names at least one of
// From, To, Subject, Date or Message-ID.
bool looksLikeMessage(const QByteArray& raw)
{
    // The header block is text: a binary file has a zero byte at its start long before any header.
    const QByteArray header = MIMEEngine::splitHeaderAndBody(raw).header;
    if (header.contains('\0'))
        return false;
    const MIMEEngine::HeaderMap fields = MIMEEngine::parseHeaders(QString::fromUtf8(header));
    for (const char* name : { "from", "to", "subject", "date", "message-id" }) {
        if (fields.contains(QLatin1String(name)))
            return true;
    }
    return false;
}

}  // namespace

MessageFileError::MessageFileError(Code code, QString path, QString detail)
    : code_(code)
    , path_(std::move(path))
    , detail_(std::move(detail))
{
}

QString MessageFileError::userMessage() const
{
    const QString file = QDir::toNativeSeparators(path_);
    switch (code_) {
    case Code::unreadable:
        return QCoreApplication::translate(
            "kaplo::MessageFileError", "The message file %1 could not be read: %2.")
            .arg(file, detail_);
    case Code::tooLarge:
        return QCoreApplication::translate(
            "kaplo::MessageFileError", "The message file %1 is %2, larger than the %3 Fennowick opens.")
            .arg(file, detail_,
                QLocale().formattedDataSize(maximumMessageFileBytes, 0, QLocale::DataSizeTraditionalFormat));
    case Code::notAMessage:
        return QCoreApplication::translate("kaplo::MessageFileError",
            "The file %1 is not a mail message: it does not start with the headers of "
            "one (From, To, Subject, Date).")
            .arg(file);
    }
    Q_UNREACHABLE();
}

EmailMessage readMessageFile(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw MessageFileError(MessageFileError::Code::unreadable, path, QStringLiteral("it is a folder"));
    const auto refuseIfTooLarge = [&](qint64 size) {
        if (size > maximumMessageFileBytes)
            throw MessageFileError(MessageFileError::Code::tooLarge, path,
                QLocale().formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MessageFileError(MessageFileError::Code::unreadable, path, file.errorString());
    refuseIfTooLarge(file.size());
    // A file that grows while it is read (or a device that says it has no size) stops at the limit.
    const QByteArray raw = file.read(maximumMessageFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw MessageFileError(MessageFileError::Code::unreadable, path, file.errorString());
    refuseIfTooLarge(raw.size());
    if (!looksLikeMessage(raw))
        throw MessageFileError(MessageFileError::Code::notAMessage, path);
    EmailMessage message;
    message.uid = 0;
    message.sizeBytes = raw.size();
    message.isRead = true;
    return SyncMessages::mergeFullBody(
        std::move(message), MIMEEngine::parseMessage(raw, info.lastModified().toUTC()));
}

}  // namespace kaplo
