#include "Networking/LocalNetworkAddress.h"

#include <QList>
#include <QPair>

#include <algorithm>
#include <array>
#include <optional>

namespace kaplo {

namespace {

// The IPv4 address an IPv6 address leads to, when it carries one in its last 32 bits.
std::optional<QHostAddress> embeddedIPv4(const QHostAddress& address)
{
    static const std::array<QPair<QHostAddress, int>, 4> carriers = {
        QHostAddress::parseSubnet(QStringLiteral("::/96")),
        QHostAddress::parseSubnet(QStringLiteral("::ffff:0:0/96")),
        QHostAddress::parseSubnet(QStringLiteral("::ffff:0:0:0/96")),
        QHostAddress::parseSubnet(QStringLiteral("64:ff9b::/96")),
    };
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return std::nullopt;
    const bool carried = std::any_of(carriers.cbegin(), carriers.cend(),
        [&](const QPair<QHostAddress, int>& carrier) { return address.isInSubnet(carrier); });
    if (!carried)
        return std::nullopt;
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    const quint32 ipv4 = (quint32(bytes[12]) << 24) | (quint32(bytes[13]) << 16) | (quint32(bytes[14]) << 8)
        | quint32(bytes[15]);
    return QHostAddress(ipv4);
}

}  // namespace

bool isLocalNetworkAddress(const QHostAddress& address)
{
    if (address.isNull())
        return true;
    // :: and ::1 lie inside ::/96 too: they are judged as IPv6 first.
    static const QList<QPair<QHostAddress, int>> localNetworks = {
        QHostAddress::parseSubnet(QStringLiteral("0.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("127.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("100.64.0.0/10")),
        QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12")),
        QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16")),
        QHostAddress::parseSubnet(QStringLiteral("169.254.0.0/16")),
        QHostAddress::parseSubnet(QStringLiteral("::/128")),
        QHostAddress::parseSubnet(QStringLiteral("::1/128")),
        QHostAddress::parseSubnet(QStringLiteral("fc00::/7")),
        QHostAddress::parseSubnet(QStringLiteral("fe80::/10")),
    };
    QHostAddress judged = address;
    judged.setScopeId(QString());
    if (std::any_of(localNetworks.cbegin(), localNetworks.cend(),
            [&](const QPair<QHostAddress, int>& network) { return judged.isInSubnet(network); }))
        return true;
    if (const std::optional<QHostAddress> ipv4 = embeddedIPv4(judged))
        return isLocalNetworkAddress(*ipv4);
    return false;
}

bool isLocalNetworkHost(const QString& host)
{
    QString name = host.toLower();
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    while (name.endsWith(u'.'))
        name.chop(1);
    if (name.isEmpty() || name == u"localhost" || name.endsWith(u".localhost") || name.endsWith(u".local"))
        return true;
    QHostAddress address;
    return address.setAddress(name) && isLocalNetworkAddress(address);
}

}  // namespace kaplo
