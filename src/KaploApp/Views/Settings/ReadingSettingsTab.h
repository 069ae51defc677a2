#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace kaplo {

class MailStore;
struct SettingsContext;

// The "Reading & Alerts" tab: notifications, the launcher badge, the three sounds with their preview,
// animations, remote images, compact rows, archiving and the Sent copy, each bound to the store's
// property of the same name; the outbox's count with "Retry Now", and each item that cannot be read
// back with its Delete; the diagnostics export; the version
// with "Check for Updates…". It keeps no state of its own.
class ReadingSettingsTab final : public QWidget {
    Q_OBJECT
public:
    explicit ReadingSettingsTab(SettingsContext& context, QWidget* parent = nullptr);

    // Writes the diagnostics report to the file the user chooses; a failed write is shown under the
    // button with the file and the reason.
    void exportDiagnostics();

private:
    QWidget* buildAlertsSection();
    QWidget* buildReadingSection();
    QWidget* buildOutboxSection();
    // A sound picker with its preview button, in `form`, bound to one of the store's sound names; gives
    // the row's label.
    QLabel* addSoundRow(QFormLayout& form, const QString& label, const QString& previewName,
        const QString& (MailStore::*read)() const, void (MailStore::*write)(const QString&),
        void (MailStore::*changed)());
    QCheckBox* addToggle(QFormLayout& form, const QString& text, bool (MailStore::*read)() const,
        void (MailStore::*write)(bool), void (MailStore::*changed)());
    void showOutbox();
    void showUpdateStatus();
    void showActionSoundRows();

    SettingsContext& m_context;
    MailStore& m_store;
    QLabel* m_actionSoundRow = nullptr;
    QLabel* m_celebrationSoundRow = nullptr;
    QFormLayout* m_alertsForm = nullptr;
    QLabel* m_outboxCount = nullptr;
    QPushButton* m_retryNow = nullptr;
    // One row per Outbox item whose message cannot be read back, with its Delete button.
    QWidget* m_unreadableOutbox = nullptr;
    QLabel* m_exportError = nullptr;
    QLabel* m_updateStatus = nullptr;
};

}  // namespace kaplo
