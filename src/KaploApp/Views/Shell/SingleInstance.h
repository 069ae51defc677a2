#pragma once

#include "Storage/MailDatabase.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class QLocalServer;
class QLockFile;
class QLocalSocket;

namespace kaplo {

// The links among a program's arguments that Fennowick handles: those of the "fennowick" and
// "mailto" schemes, whatever their case, and message files, named by a path (made absolute) or a file:
// address on this computer.
[[nodiscard]] QList<QUrl> incomingLinks(const QStringList& arguments);

// One running Fennowick per data folder. The desktop starts the program again to open an invite or
// mail link or a message file, or when the user launches it while it runs; that second process hands its
// links to the first one, which opens them (a message file in a window of its own, anything else in its
// main window, which it brings to the front), and ends.
//
// The server is a local socket in the user's private runtime folder (mode 0700). What makes an
// instance the one is a lock file in the data folder that holds the mail cache: two instances with
// the same data folder but different runtime folders (another login session, another desktop) never
// write one cache together.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    enum class Role {
        primary,  // no other instance runs; this one now listens
        forwarded,  // another instance runs and has the links
        elsewhere,  // another instance holds the data folder but cannot be reached from here
        unwritable,  // the lock could not be written in the data folder: lockFailure() says why
    };

    explicit SingleInstance(QString serverPath = defaultServerPath(), QString lockPath = defaultLockPath(),
        QObject* parent = nullptr);
    ~SingleInstance() override;

    // "fennowick.socket" in the user's runtime folder.
    [[nodiscard]] static QString defaultServerPath();
    // "fennowick.lock" beside the mail cache in the user's data folder.
    [[nodiscard]] static QString defaultLockPath();
    // What the user reads when claim() found the data folder held elsewhere.
    [[nodiscard]] static QString heldElsewhereMessage();

    // Becomes the running instance, or hands `links` to the one that runs. A lock or a socket left
    // behind by an instance that ended is replaced. Blocks for at most a few seconds.
    [[nodiscard]] Role claim(const QList<QUrl>& links);
    // Why claim() could not write the lock, in the words the cache uses for its own folder: a full
    // disk (diskFull, with its free space), a read-only disk or a folder the user may not write
    // (openFailed). Only after Role::unwritable.
    [[nodiscard]] const std::optional<MailDatabaseError>& lockFailure() const { return m_lockFailure; }

Q_SIGNALS:
    // A later launch asked the running instance to come to the front and open its links.
    void activated(const QList<QUrl>& links);

private:
    [[nodiscard]] bool forward(const QList<QUrl>& links) const;
    bool listen();
    void receive(QLocalSocket* socket);

    QString m_serverPath;
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
    std::optional<MailDatabaseError> m_lockFailure;
    QLocalServer* m_server = nullptr;
};

}  // namespace kaplo
