#pragma once

// Records for tests and benchmarks of the cache: small, complete values that each test changes
// where its case needs it.

#include "Models/MailModels.h"

#include <QDateTime>
#include <QUuid>

namespace kaplo::fixtures {

inline QDateTime at(qint64 secondsSince1970)
{
    return QDateTime::fromSecsSinceEpoch(secondsSince1970, Qt::UTC);
}

inline IMAPAccount account(const QUuid& id, const QString& deskID = QStringLiteral("default"))
{
    return IMAPAccount::make(id, QStringLiteral("Work"), QStringLiteral("ann@example.com"),
        QStringLiteral("imap.example.com"), 993, IMAPSecurityMode::tls, QStringLiteral("ann"), std::nullopt,
        std::nullopt, std::nullopt, MailAuthMethod::password, deskID, CorrespondenceVisibility::privateOnly,
        at(1'700'000'000));
}

inline EmailMessage message(const QUuid& accountID, const QString& folder, quint32 uid,
    const QString& subject, const QString& senderAddress, qint64 date)
{
    EmailMessage message;
    message.accountID = accountID;
    message.folderName = folder;
    message.uid = uid;
    message.messageID = QStringLiteral("<%1.%2@example.com>").arg(folder).arg(uid);
    message.subject = subject;
    message.from = { EmailAddress::make(std::nullopt, senderAddress) };
    message.to = { EmailAddress::make(QStringLiteral("Ann"), QStringLiteral("ann@example.com")) };
    message.date = at(date);
    message.snippet = subject + QStringLiteral(" snippet");
    message.flags = {};
    message.workflow = CorrespondenceWorkflow::makeDefault(message.date);
    return message;
}

}  // namespace kaplo::fixtures
