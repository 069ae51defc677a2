#include "Models/Logging.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <deque>

Q_LOGGING_CATEGORY(logIMAP, "fennowick.imap", QtInfoMsg)
Q_LOGGING_CATEGORY(logSMTP, "fennowick.smtp", QtInfoMsg)
Q_LOGGING_CATEGORY(logCache, "fennowick.cache", QtInfoMsg)
Q_LOGGING_CATEGORY(logSync, "fennowick.sync", QtInfoMsg)
Q_LOGGING_CATEGORY(logTeam, "fennowick.team", QtInfoMsg)
Q_LOGGING_CATEGORY(logAuth, "fennowick.auth", QtInfoMsg)
Q_LOGGING_CATEGORY(logViews, "fennowick.views", QtInfoMsg)

namespace kaplo {

namespace {

struct Kept {
    QMutex mutex;
    std::deque<QString> lines;
    QtMessageHandler previous = nullptr;
};

Kept& kept()
{
    static Kept instance;
    return instance;
}

void keepAndPassOn(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Kept& store = kept();
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        const QMutexLocker lock(&store.mutex);
        store.lines.push_back(QString::fromUtf8(context.category ? context.category : "default")
            + QStringLiteral(": ") + message);
        if (qsizetype(store.lines.size()) > RecentWarnings::capacity)
            store.lines.pop_front();
    }
    if (store.previous)
        store.previous(type, context, message);
}

}  // namespace

void RecentWarnings::install()
{
    static std::atomic_bool installed = false;
    if (installed.exchange(true))
        return;
    kept().previous = qInstallMessageHandler(keepAndPassOn);
}

QStringList RecentWarnings::lines()
{
    Kept& store = kept();
    const QMutexLocker lock(&store.mutex);
    return QStringList(store.lines.cbegin(), store.lines.cend());
}

void RecentWarnings::clear()
{
    Kept& store = kept();
    const QMutexLocker lock(&store.mutex);
    store.lines.clear();
}

}  // namespace kaplo
