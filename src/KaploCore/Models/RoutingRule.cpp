#include "Models/RoutingRule.h"

namespace kaplo {

namespace {

QString normalised(const QString& text)
{
    return text.trimmed().toLower();
}

bool addressMatches(const QString& address, const QString& pattern)
{
    if (address == pattern)
        return true;
    if (pattern.startsWith(QLatin1Char('@')))
        return address.endsWith(pattern);
    if (pattern.contains(QLatin1Char('@')))
        return false;
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at < 0)
        return false;
    const QStringView domain = QStringView(address).sliced(at + 1);
    return domain == pattern || domain.endsWith(QLatin1Char('.') + pattern);
}

}  // namespace

RoutingRule RoutingRule::make(const QString& id, const QString& deskID, const QString& senderPattern,
    CorrespondenceEnvironment targetEnvironment, const std::optional<QString>& targetTrayID,
    const std::optional<QString>& targetWorkspaceID, const QDateTime& createdAt)
{
    return RoutingRule {
        .id = id,
        .deskID = deskID,
        .senderPattern = normalised(senderPattern),
        .targetEnvironment = targetEnvironment,
        .targetTrayID = targetTrayID,
        .targetWorkspaceID = targetWorkspaceID,
        .createdAt = createdAt,
    };
}

bool RoutingRule::matches(const QList<EmailAddress>& senderAddresses) const
{
    const QString pattern = normalised(senderPattern);
    if (pattern.isEmpty())
        return false;
    for (const EmailAddress& sender : senderAddresses) {
        if (addressMatches(normalised(sender.address), pattern))
            return true;
    }
    return false;
}

size_t qHash(const RoutingRule& r, size_t seed)
{
    return hashing::hashFields(seed, r.id, r.deskID, r.senderPattern, r.targetEnvironment, r.targetTrayID,
        r.targetWorkspaceID, r.createdAt);
}

QJsonObject toJson(const RoutingRule& r)
{
    return json::ObjectWriter()
        .set("id", r.id)
        .set("deskID", r.deskID)
        .set("senderPattern", r.senderPattern)
        .set("targetEnvironment", r.targetEnvironment)
        .set("targetTrayID", r.targetTrayID)
        .set("targetWorkspaceID", r.targetWorkspaceID)
        .set("createdAt", r.createdAt)
        .object();
}

template <> RoutingRule fromJson<RoutingRule>(const QJsonValue& value)
{
    const json::ObjectReader in(value);
    return RoutingRule {
        .id = in.required<QString>("id"),
        .deskID = in.required<QString>("deskID"),
        .senderPattern = in.required<QString>("senderPattern"),
        .targetEnvironment = in.required<CorrespondenceEnvironment>("targetEnvironment"),
        .targetTrayID = in.optional<QString>("targetTrayID"),
        .targetWorkspaceID = in.optional<QString>("targetWorkspaceID"),
        .createdAt = in.required<QDateTime>("createdAt"),
    };
}

}  // namespace kaplo
