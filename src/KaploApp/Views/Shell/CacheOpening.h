#pragma once

#include "Storage/MailDatabase.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>

class QLabel;
class QProgressBar;

namespace kaplo {

// What the user sees while the mail cache is upgraded, rebuilt or restored before Fennowick can
// start: the step under way, how many are done and the time taken so far, which goes on counting
// while a step runs without a word.
class CacheProgressWindow final : public QWidget {
    Q_OBJECT
public:
    explicit CacheProgressWindow(QWidget* parent = nullptr);

    void showProgress(const CacheUpgradeProgress& progress);

Q_SIGNALS:
    // A report is on screen.
    void progressShown();

private:
    void showElapsed();

    QLabel* m_step;
    QProgressBar* m_steps;
    QLabel* m_elapsed;
    QElapsedTimer m_started;
    QTimer m_tick;
};

// Opens the cache at the path on a thread of its own while this thread's events go on, and returns
// it; what the open throws is thrown here. When the open reports a long piece of work and has run
// for showAfter, the window shows how it goes, until the open ends.
std::shared_ptr<MailDatabase> openCacheShowingProgress(const QString& path, MailDatabaseOptions options,
    CacheProgressWindow& window, std::chrono::milliseconds showAfter);

}  // namespace kaplo
