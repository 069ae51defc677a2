#pragma once

#include "Storage/MailDatabase.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

struct sqlite3;

namespace kaplo {

// A second, plain SQLite connection to a cache file, for tests that set up rows the cache's own
// operations never write and check the rows those operations leave behind.
class SqlProbe {
public:
    explicit SqlProbe(const QString& path);
    ~SqlProbe();
    SqlProbe(const SqlProbe&) = delete;
    SqlProbe& operator=(const SqlProbe&) = delete;

    // Runs a script; a failure fails the calling test.
    void exec(const QString& sql);
    // Runs one statement with its arguments bound; a failure fails the calling test.
    void run(const QString& sql, const QVariantList& args);
    // The rows of a query, each as its columns (NULL as an invalid QVariant).
    [[nodiscard]] QList<QVariantList> rows(const QString& sql, const QVariantList& args = {});
    // The first column of every row.
    [[nodiscard]] QVariantList column(const QString& sql, const QVariantList& args = {});
    // The first column of the first row (invalid when there is none).
    [[nodiscard]] QVariant value(const QString& sql, const QVariantList& args = {});
    // Every table, index and trigger of the file with its SQL, sorted: two files with the same
    // schema give the same list.
    [[nodiscard]] QStringList schema();

private:
    sqlite3* handle_ = nullptr;
};

// 64 bytes flipped among the cells of a page of a message index of the closed cache at the path, at
// a place the seed picks. SQLite reads such a page without an error: a list may then miss a message
// or show one several times.
void flipBytesInAMessageIndex(const QString& path, quint32 seed);

// Takes a closed cache of the current layout back to the one the previous release wrote (version
// 15), without the team's outbox and handed records.
void takeBackToThePreviousRelease(SqlProbe& sql);

// A cache file in a folder of its own that disappears with the object.
class TemporaryCache {
public:
    TemporaryCache();
    ~TemporaryCache();

    [[nodiscard]] QString path() const { return path_; }
    [[nodiscard]] QString folder() const { return folder_.path(); }
    // Opens the cache at path() (the first call creates it); the previous one is closed first.
    MailDatabase& open();
    // The options of every later open().
    void setOptions(MailDatabaseOptions options) { options_ = std::move(options); }
    [[nodiscard]] MailDatabase& database();
    void close();
    // Writes a file from an SQL script in tests/data/<relativePath> at path().
    void createFromScript(const QString& relativePath);
    [[nodiscard]] SqlProbe& sql();

private:
    QTemporaryDir folder_;
    QString path_;
    MailDatabaseOptions options_;
    std::unique_ptr<MailDatabase> database_;
    std::unique_ptr<SqlProbe> probe_;
};

}  // namespace kaplo
