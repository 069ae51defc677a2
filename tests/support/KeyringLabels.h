#pragma once

// What a person sees of the program's items in the desktop's keyring manager, read from the Secret
// Service that tests/support/with-keyring.sh provides.

#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QStringList>

#include <gtest/gtest.h>

namespace kaplo::test {

// The labels of the unlocked items that QtKeychain filed under `service` and `account`.
inline QStringList keyringLabels(const QString& service, const QString& account)
{
    using Attributes = QMap<QString, QString>;
    qDBusRegisterMetaType<Attributes>();
    const QString secretService = QStringLiteral("org.freedesktop.secrets");
    QDBusInterface secrets(secretService, QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"));
    const QDBusReply<QList<QDBusObjectPath>> unlockedItems = secrets.call(QStringLiteral("SearchItems"),
        QVariant::fromValue(Attributes { { "server", service }, { "user", account } }));
    if (!unlockedItems.isValid())
        ADD_FAILURE() << unlockedItems.error().message().toStdString();
    QStringList labels;
    for (const QDBusObjectPath& item : unlockedItems.value()) {
        QDBusInterface properties(secretService, item.path(), QStringLiteral("org.freedesktop.Secret.Item"));
        labels << properties.property("Label").toString();
    }
    return labels;
}

}  // namespace kaplo::test
