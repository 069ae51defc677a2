#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace kaplo {

class UpdateChecker;

// The sheet of an update check's outcome: the newer release on offer with its notes and a download
// button, or the latest status with "Check Again". It renders the checker's state as it changes and
// keeps none of its own; every way of closing it sets the checker's `showUpdateSheet` to false. No
// button is the default, so Return presses none; Escape closes.
class UpdateCheckerSheet final : public QDialog {
    Q_OBJECT

public:
    static constexpr int sheetWidth = 440;
    // Long release notes scroll beyond this height.
    static constexpr int maximumNotesHeight = 220;

    explicit UpdateCheckerSheet(UpdateChecker& updater, QWidget* parent = nullptr);

    void done(int result) override;

private:
    void buildLayout();
    void refresh();

    UpdateChecker& m_updater;
    QLabel* m_symbol = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_installed = nullptr;
    QWidget* m_releaseBox = nullptr;
    QLabel* m_releaseVersion = nullptr;
    QScrollArea* m_notesScroll = nullptr;
    QLabel* m_getFrom = nullptr;
    QLabel* m_notes = nullptr;
    QLabel* m_downloadOutcome = nullptr;
    QLabel* m_status = nullptr;
    QWidget* m_busy = nullptr;
    QProgressBar* m_busyIndicator = nullptr;
    QLabel* m_busyLabel = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_download = nullptr;
    QPushButton* m_checkAgain = nullptr;
};

}  // namespace kaplo
