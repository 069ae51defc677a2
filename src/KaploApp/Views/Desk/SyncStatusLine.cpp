#include "Views/Desk/SyncStatusLine.h"

#include "State/MailStore.h"
#include "Views/Look/Theme.h"

#include <QLocale>
#include <QTimer>

#include <algorithm>

namespace kaplo {

namespace {

constexpr int justNowSeconds = 60;

}  // namespace

SyncStatusLine::SyncStatusLine(MailStore& store, QWidget* parent)
    : QLabel(parent)
    , m_store(store)
    , m_ageing(new QTimer(this))
{
    setObjectName(QStringLiteral("syncStatus"));
    setFont(Theme::font(TextStyle::caption));
    setForeground(*this, Theme::secondary());
    setContentsMargins(16, 6, 12, 10);
    m_ageing->setSingleShot(true);
    connect(m_ageing, &QTimer::timeout, this, &SyncStatusLine::showState);
    connect(&m_store, &MailStore::syncStatesChanged, this, &SyncStatusLine::follow);
    follow();
}

QString SyncStatusLine::syncedText(const QDateTime& ended, const QDateTime& now)
{
    if (ended.secsTo(now) < justNowSeconds)
        return tr("Synced just now");
    //: %1 is a time of day
    return tr("Synced at %1").arg(QLocale().toString(ended.toLocalTime().time(), QLocale::ShortFormat));
}

bool SyncStatusLine::anyFailed() const
{
    const MailStore::SyncStates& states = m_store.syncStates();
    return std::any_of(states.cbegin(), states.cend(),
        [](const SyncState& state) { return state.kind() == SyncState::Kind::error; });
}

void SyncStatusLine::follow()
{
    const bool syncing = m_store.anySyncing();
    if (m_syncing && !syncing && !anyFailed()) {
        m_lastSynced = QDateTime::currentDateTimeUtc();
        m_ageing->start(justNowSeconds * 1000);
    }
    m_syncing = syncing;
    showState();
}

void SyncStatusLine::showState()
{
    if (m_syncing)
        setText(tr("Syncing…"));
    else if (m_lastSynced.isValid())
        setText(syncedText(m_lastSynced, QDateTime::currentDateTimeUtc()));
    // Under an account's error, an earlier sync's time would read as all being well.
    setVisible(m_syncing || (m_lastSynced.isValid() && !anyFailed()));
}

}  // namespace kaplo
