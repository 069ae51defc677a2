#pragma once

#include "Models/AccountModels.h"
#include "support/TestServers.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace kaplo::test {

// A password account of `user` on the test Dovecot that sends through the test SMTP server, both over
// STARTTLS, on the built-in desk.
inline IMAPAccount serverAccount(
    const DovecotServer& dovecot, const SMTPTestServer& smtp, const TestUser& user)
{
    IMAPAccount account;
    account.id = QUuid::createUuid();
    account.displayName = QStringLiteral("Ann Sender");
    account.emailAddress = user.name + QStringLiteral("@example.com");
    account.host = dovecot.host;
    account.port = dovecot.imapPort;
    account.security = IMAPSecurityMode::starttls;
    account.username = user.name;
    account.smtpHost = smtp.host;
    account.smtpPort = smtp.startTLSPort;
    account.smtpSecurity = IMAPSecurityMode::starttls;
    account.deskID = QStringLiteral("default");
    return account;
}

// How many messages with this exact subject the SMTP server has accepted.
inline int deliveredCount(const SMTPTestServer& smtp, const QString& subject)
{
    const QDir out(smtp.outDir);
    int count = 0;
    for (const QString& name : out.entryList({ QStringLiteral("*.eml") }, QDir::Files)) {
        QFile eml(out.filePath(name));
        if (eml.open(QIODevice::ReadOnly)
            && eml.readAll().contains("\r\nSubject: " + subject.toUtf8() + "\r\n"))
            ++count;
    }
    return count;
}

}  // namespace kaplo::test
