#pragma once

#include "Storage/MailDatabase.h"

#include <QElapsedTimer>

namespace kaplo {

class SQLiteConnection;

// Tells the open's observer how a long piece of work goes: each step as it begins, at once, and
// while one runs at most twice a second, as often as SQLite's progress handler lets it. Without an
// observer the log hears of it once the work has taken a second.
class CacheOpenProgress {
public:
    CacheOpenProgress(SQLiteConnection& connection, const CacheUpgradeObserver& observer, int steps);
    ~CacheOpenProgress();
    CacheOpenProgress(const CacheOpenProgress&) = delete;
    CacheOpenProgress& operator=(const CacheOpenProgress&) = delete;

    // The description is a source text of the context "kaplo::MailDatabase", marked with
    // QT_TRANSLATE_NOOP: the observer hears it in the user's language, the log in English.
    void begin(const char* description);
    void finish();

private:
    void report(bool always);

    SQLiteConnection& connection_;
    const CacheUpgradeObserver& observer_;
    CacheUpgradeProgress progress_;
    const char* sourceText_ = "";
    QElapsedTimer elapsed_;
    qint64 lastReport_ = 0;
};

}  // namespace kaplo
