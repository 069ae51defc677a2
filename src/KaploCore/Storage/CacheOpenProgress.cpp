#include "Storage/CacheOpenProgress_p.h"

#include "Models/Logging.h"
#include "Storage/SQLiteConnection_p.h"

#include <QCoreApplication>

namespace kaplo {

namespace {

constexpr qint64 reportInterval = 500;
// Work shorter than this is not worth a line in the log.
constexpr qint64 loggedAfter = 1000;

}  // namespace

CacheOpenProgress::CacheOpenProgress(
    SQLiteConnection& connection, const CacheUpgradeObserver& observer, int steps)
    : connection_(connection)
    , observer_(observer)
    , progress_ { 0, steps, QString(), 0.0 }
{
    elapsed_.start();
    connection_.setProgressHandler([this] { report(false); });
}

CacheOpenProgress::~CacheOpenProgress()
{
    connection_.setProgressHandler({});
}

void CacheOpenProgress::begin(const char* description)
{
    ++progress_.step;
    sourceText_ = description;
    progress_.description = QCoreApplication::translate("kaplo::MailDatabase", description);
    report(true);
}

void CacheOpenProgress::finish()
{
    connection_.setProgressHandler({});
    progress_.step = progress_.steps;
    progress_.finished = true;
    report(true);
}

void CacheOpenProgress::report(bool always)
{
    const qint64 now = elapsed_.elapsed();
    if (!always && now - lastReport_ < reportInterval)
        return;
    lastReport_ = now;
    progress_.elapsedSeconds = static_cast<double>(now) / 1000.0;
    if (observer_)
        observer_(progress_);
    else if (now >= loggedAfter && progress_.finished)
        qCInfo(logCache, "Updated the mail cache in %.0f s", progress_.elapsedSeconds);
    else if (now >= loggedAfter)
        qCInfo(logCache, "Updating the mail cache: step %d of %d, %s (%.0f s)", progress_.step,
            progress_.steps, sourceText_, progress_.elapsedSeconds);
}

}  // namespace kaplo
