#pragma once

#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>

namespace kaplo {

// One setting of the desktop portal's Settings interface on the session bus, followed through the
// portal's change signal once made, and read when asked. Without a session bus or a portal it reports
// nothing. Main thread only.
class PortalSetting final : public QObject {
    Q_OBJECT

public:
    static constexpr auto portalService = "org.freedesktop.portal.Desktop";
    static constexpr auto portalPath = "/org/freedesktop/portal/desktop";

    // The setting `key` of `settingsNamespace`, at the Settings interface of `service` and `path`.
    PortalSetting(const QString& service, const QString& path, QString settingsNamespace, QString key,
        QObject* parent = nullptr);

    // Asks for the value and returns at once; valueChanged reports the answer.
    void readWithoutWaiting();
    // Asks for the value and waits at most `timeoutMs` for it, reporting it before returning.
    void readNow(int timeoutMs);

signals:
    // The setting's value as read or as changed, unwrapped from the portal's variants.
    void valueChanged(const QVariant& value);

private slots:
    void onSettingChanged(const QString& settingsNamespace, const QString& key, const QDBusVariant& value);

private:
    [[nodiscard]] QDBusMessage readCall() const;

    QString m_service;
    QString m_path;
    QString m_namespace;
    QString m_key;
};

}  // namespace kaplo
