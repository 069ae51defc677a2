#pragma once

#include "Models/MailError.h"

#include <QString>

#include <memory>
#include <mutex>

namespace kaplo {

class SQLiteConnection;

// Failures of the local mail cache.
class MailDatabaseError final : public MailError {
public:
    enum class Kind {
        openFailed,
        prepareFailed,
        stepFailed,
    };

    MailDatabaseError(Kind kind, QString message);

    [[nodiscard]] Kind kind() const { return kind_; }
    // SQLite's error text of the connection, or one of the cache's fixed texts.
    [[nodiscard]] const QString& message() const { return message_; }
    [[nodiscard]] QString userMessage() const override;

private:
    Kind kind_;
    QString message_;
};

// The local cache of the whole application: one SQLite file opened once and kept open for the life
// of the object. Every operation is thread-safe: calls are serialised on the one connection (which
// SQLite also opens in serialized mode), and each runs to its end before the next one starts.
class MailDatabase {
public:
    // Opens or creates the cache at the path, brings its schema up to date and seeds it. Throws
    // MailDatabaseError, or std::filesystem::filesystem_error when the file's folder cannot be made.
    explicit MailDatabase(const QString& databasePath);
    ~MailDatabase();
    MailDatabase(const MailDatabase&) = delete;
    MailDatabase& operator=(const MailDatabase&) = delete;

    // The file the application uses: "Fennowick/fennowick.sqlite" in the user's data folder. The
    // first time, when it does not exist yet, an older "Kaplo/kaplo.sqlite" and its "-wal" and
    // "-shm" companions are copied there (the older files stay). Does not create the file itself.
    static QString defaultDatabasePath();

private:
    void openAndMigrate(const QString& databasePath);

    mutable std::recursive_mutex mutex_;
    std::unique_ptr<SQLiteConnection> connection_;
};

}  // namespace kaplo
