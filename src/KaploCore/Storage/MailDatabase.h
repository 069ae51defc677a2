#pragma once

#include "Models/MailError.h"
#include "Models/MailModels.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <mutex>
#include <optional>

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

    // ---- Desks, members, trays and workspaces ----

    // By sort order, then name.
    [[nodiscard]] QList<Desk> loadDesks();
    // Upserts the desk; with seedDefaultTrays a desk without any tray gets the five built-in trays.
    // A desk without members always gets its current-user member "me::<desk>".
    void saveDesk(const Desk& desk, bool seedDefaultTrays);
    // Moves the desk's accounts and items to the built-in desk (its in-tray), then removes its trays
    // and the desk with its members, all or nothing. The built-in desk "default" is never deleted.
    void deleteDesk(const QString& id);
    // The current user first, then by name.
    [[nodiscard]] QList<DeskMember> loadDeskMembers(const QString& deskID);
    // An existing member never changes desk; the desk must exist.
    void saveDeskMember(const DeskMember& member);
    // Clears the member's assignments and removes the member unless it is the current user.
    void deleteDeskMember(const QString& id);
    [[nodiscard]] QList<BusinessWorkspace> loadWorkspaces();
    void saveWorkspace(const BusinessWorkspace& workspace);
    // Items of the workspace lose only their workspace.
    void deleteWorkspace(const QString& id);
    [[nodiscard]] QList<DeskTray> loadTrays(const QString& deskID);
    // A system tray stays one whatever the record says.
    void saveTray(const DeskTray& tray);
    // Moves the tray's items to the in-tray of its desk and removes the tray unless it is built in.
    void deleteCustomTray(const QString& id);

    // ---- Accounts, signatures, routing rules, drafts and outbox ----

    // The account's creation time stays the first one saved.
    void saveAccount(const IMAPAccount& account);
    // Oldest first; unusable stored values fall back to their defaults.
    [[nodiscard]] QList<IMAPAccount> loadAccounts();
    // Moves every item of the account's messages to the desk; desk items land in its in-tray.
    void migrateAccountMessages(const QUuid& accountID, const QString& toDeskID);
    // Most recently edited first, then by title.
    [[nodiscard]] QList<EmailSignature> loadSignatures();
    void saveSignature(const EmailSignature& signature);
    void deleteSignature(const QString& id);
    // Newest first; the rules of every desk when none is given. Patterns read trimmed and lower-cased.
    [[nodiscard]] QList<RoutingRule> loadRoutingRules(const std::optional<QString>& deskID = std::nullopt);
    // The rule's creation time stays the first one saved.
    void saveRoutingRule(const RoutingRule& rule);
    void deleteRoutingRule(const QString& id);
    // Newest first.
    [[nodiscard]] QList<ComposeDraft> loadComposeDrafts();
    [[nodiscard]] std::optional<ComposeDraft> loadComposeDraft(const QString& id);
    void saveComposeDraft(const ComposeDraft& draft);
    void deleteComposeDraft(const QString& id);
    // Oldest first, the order of sending; rows whose draft does not decode are skipped.
    [[nodiscard]] QList<OutboxItem> loadOutboxItems();
    // Updates only the draft, retry count and last error of an existing item.
    void saveOutboxItem(const OutboxItem& item);
    void deleteOutboxItem(const QString& id);
    // Removes the account with its folders, messages, attachments, items and full-text rows, all or
    // nothing. Its drafts, outbox items and signatures stay.
    void deleteAccount(const QUuid& id);

private:
    void openAndMigrate(const QString& databasePath);
    void seedDefaultsIfNeeded();
    // Removes the full-text rows whose message key begins with the prefix, compared exactly.
    void deleteFullTextRowsWithKeyPrefix(const QString& prefix);

    mutable std::recursive_mutex mutex_;
    std::unique_ptr<SQLiteConnection> connection_;
};

}  // namespace kaplo
