#include "State/DesktopServices.h"

#include <QDBusMessage>

#include <canberra.h>

namespace kaplo {

UnityLauncherBadge::UnityLauncherBadge(QDBusConnection bus)
    : bus_(std::move(bus))
{
}

void UnityLauncherBadge::setCount(qint64 count)
{
    QDBusMessage update
        = QDBusMessage::createSignal(QStringLiteral("/com/canonical/unity/launcherentry/fennowick"),
            QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    const bool visible = count >= 1;
    update << QStringLiteral("application://fennowick.desktop")
           << QVariantMap { { QStringLiteral("count"), visible ? count : qint64(0) },
                  { QStringLiteral("count-visible"), visible } };
    bus_.send(update);
}

CanberraSoundPlayer::CanberraSoundPlayer()
{
    if (ca_context_create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        return;
    }
    ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Fennowick", CA_PROP_APPLICATION_ID,
        "com.fennowick.mail", nullptr);
}

CanberraSoundPlayer::~CanberraSoundPlayer()
{
    if (context_)
        ca_context_destroy(context_);
}

void CanberraSoundPlayer::playThemeEvent(const QString& eventID)
{
    if (!context_)
        return;
    ca_context_play(context_, 0, CA_PROP_EVENT_ID, eventID.toUtf8().constData(), nullptr);
}

}  // namespace kaplo
