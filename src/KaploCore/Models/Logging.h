#pragma once

#include <QLoggingCategory>
#include <QStringList>

// One logging category per module, named "fennowick.<module>". Information, warnings and errors are
// on; debug lines are off until QT_LOGGING_RULES turns them on ("fennowick.*.debug=true", or one
// module's category). No log line carries a password, a token or a message's text.
Q_DECLARE_LOGGING_CATEGORY(logIMAP)
Q_DECLARE_LOGGING_CATEGORY(logSMTP)
Q_DECLARE_LOGGING_CATEGORY(logCache)
Q_DECLARE_LOGGING_CATEGORY(logSync)
Q_DECLARE_LOGGING_CATEGORY(logTeam)
Q_DECLARE_LOGGING_CATEGORY(logAuth)
Q_DECLARE_LOGGING_CATEGORY(logViews)

namespace kaplo {

// Keeps the most recent warnings, errors and fatal messages of every category, for the diagnostics
// report. Installed once at start, before the first thread; every message still reaches the handler
// that was there before.
class RecentWarnings {
public:
    static constexpr qsizetype capacity = 50;

    static void install();
    // Oldest first, each as "<category>: <text>".
    [[nodiscard]] static QStringList lines();
    // Forgets what was kept, so that a test starts from a quiet run.
    static void clear();
};

}  // namespace kaplo
