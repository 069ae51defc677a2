#pragma once

#include <QDateTime>
#include <QLabel>

class QTimer;

namespace kaplo {

class MailStore;

// The foot of the sidebar: "Syncing…" while an account connects or syncs (F5, the Sync button, new
// mail), then when the last sync ended without a failure: "Synced just now" for its first minute,
// "Synced at" and the time of the user's locale after. Nothing before the first sync ends; a failed
// sync leaves the time of the last good one (the banner tells the failure). Main thread only.
class SyncStatusLine final : public QLabel {
    Q_OBJECT
public:
    explicit SyncStatusLine(MailStore& store, QWidget* parent = nullptr);

    // The text for a sync that ended at `ended`, seen at `now`.
    [[nodiscard]] static QString syncedText(const QDateTime& ended, const QDateTime& now);

private:
    void follow();
    void showState();
    // Whether some account's last sync failed.
    [[nodiscard]] bool anyFailed() const;

    MailStore& m_store;
    bool m_syncing = false;
    QDateTime m_lastSynced;
    // Turns "just now" into the time once the minute is over.
    QTimer* m_ageing = nullptr;
};

}  // namespace kaplo
