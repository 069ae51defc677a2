#pragma once

#include "Models/AccountModels.h"
#include "support/TestServers.h"

#include <QDir>
#include <QFile>

namespace kaplo::test {

// A password account of `user` on the test Dovecot that sends through the test SMTP server, both over
// STARTTLS, on the built-in desk.
inline IMAPAccount serverAccount(
    const DovecotServer& dovecot, const SMTPTestServer& smtp, const TestUser& user)
{
    IMAPAccount account = accountOf(user, dovecot, dovecot.imapPort);
    account.displayName = QStringLiteral("Ann Sender");
    account.smtpHost = smtp.host;
    account.smtpPort = smtp.startTLSPort;
    account.smtpSecurity = IMAPSecurityMode::starttls;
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
