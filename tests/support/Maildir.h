#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <atomic>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

// Header-only, so that benchmarks can seed mail without the test support library.
namespace kaplo::test {

// Writes messages straight into a Maildir folder of the throw-away Dovecot, as a delivery agent would:
// far faster than APPEND, and what a server sees when mail arrives from elsewhere. When the tests run
// as root the files are handed to the mail user (FENNOWICK_IMAP_MAIL_UID/GID), as Dovecot requires.
class Maildir {
public:
    // `mailRoot`/`user`/Maildir for INBOX; other folders are Maildir++ subfolders (".Name", and
    // ".Parent.Child" for "Parent/Child"), which Dovecot lists as soon as they exist.
    Maildir(const QString& mailRoot, const QString& user, const QString& folder = QStringLiteral("INBOX"))
        : path_(mailRoot + u'/' + user + QStringLiteral("/Maildir")
            + (folder == QLatin1String("INBOX") ? QString()
                                                : QStringLiteral("/.") + QString(folder).replace(u'/', u'.')))
    {
        // A user's home and Maildir as well, for users that tests add themselves.
        const QString home = mailRoot + u'/' + user;
        if (!QDir().mkpath(home + QStringLiteral("/Maildir")))
            throw std::runtime_error("cannot create " + home.toStdString());
        handToMailUser(home);
        handToMailUser(home + QStringLiteral("/Maildir"));
        for (const char* sub : { "", "/cur", "/new", "/tmp" }) {
            const QString directory = path_ + QLatin1String(sub);
            if (!QDir().mkpath(directory))
                throw std::runtime_error("cannot create " + directory.toStdString());
            handToMailUser(directory);
        }
    }

    [[nodiscard]] const QString& path() const { return path_; }

    // A message already seen by the server's delivery: into cur/ with Maildir flag letters
    // ("S" seen, "F" flagged, "T" deleted...). Dovecot gives UIDs in the order it finds new files.
    void addSeen(const QByteArray& message, const QString& flags = {}) const
    {
        write(QStringLiteral("/cur/") + uniqueName(message.size()) + QStringLiteral(":2,") + flags, message);
    }

    // A new arrival: written under tmp/, then renamed into new/ at once, as delivery does. A session
    // idling on the folder hears of it immediately.
    void deliver(const QByteArray& message) const
    {
        const QString name = uniqueName(message.size());
        write(QStringLiteral("/tmp/") + name, message);
        if (::rename(QFile::encodeName(path_ + QStringLiteral("/tmp/") + name).constData(),
                QFile::encodeName(path_ + QStringLiteral("/new/") + name).constData())
            != 0)
            throw std::runtime_error("cannot deliver into " + path_.toStdString());
    }

private:
    static QString uniqueName(qsizetype size)
    {
        static std::atomic<int> counter { 0 };
        return QStringLiteral("%1.P%2Q%3.fennowick-test,S=%4")
            .arg(::time(nullptr))
            .arg(::getpid())
            .arg(counter.fetch_add(1))
            .arg(size);
    }

    void write(const QString& relativePath, const QByteArray& message) const
    {
        QFile file(path_ + relativePath);
        if (!file.open(QIODevice::WriteOnly) || file.write(message) != message.size())
            throw std::runtime_error("cannot write " + file.fileName().toStdString());
        file.close();
        handToMailUser(file.fileName());
    }

    static void handToMailUser(const QString& path)
    {
        if (::geteuid() != 0)
            return;
        const uid_t uid = qEnvironmentVariableIntValue("FENNOWICK_IMAP_MAIL_UID");
        const gid_t gid = qEnvironmentVariableIntValue("FENNOWICK_IMAP_MAIL_GID");
        if (uid == 0 || ::chown(QFile::encodeName(path).constData(), uid, gid) != 0)
            throw std::runtime_error("cannot hand " + path.toStdString() + " to the mail user");
    }

    QString path_;
};

// A small plain-text message; `index` makes its subject, Message-ID and body distinct.
inline QByteArray testMessage(int index, const QByteArray& subject = "Invoice")
{
    const QByteArray number = QByteArray::number(index);
    QByteArray body;
    for (int line = 0; line < 30; ++line)
        body += "Line " + QByteArray::number(line) + " of message " + number
            + ": the quick brown fox jumps over the lazy dog.\r\n";
    return "From: Ada Lovelace <ada@example.com>\r\n"
           "To: Alice <alice@example.com>\r\n"
           "Subject: "
        + subject + " " + number
        + "\r\n"
          "Date: Tue, 02 Jul 2024 09:05:00 +0200\r\n"
          "Message-ID: <msg-"
        + number
        + "@example.com>\r\n"
          "Content-Type: text/plain; charset=utf-8\r\n"
          "\r\n"
        + body;
}

}  // namespace kaplo::test
