#pragma once

#include "Models/Hashing.h"
#include "Models/JsonCoding.h"
#include "Models/MessageModels.h"
#include "Models/WorkflowModels.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace kaplo {

// Sends mail from one sender or domain straight out of Reception, onto a tray or into the cabinet.
//
// The pattern has three forms: "@domain" matches every address of exactly that domain; a text holding
// "@" elsewhere matches that one address; a bare domain matches that domain and all its subdomains.
// Every form also matches an address equal to the pattern. Letter case and surrounding white space never
// count.
struct RoutingRule {
    QString id {};
    QString deskID {};
    QString senderPattern {};
    CorrespondenceEnvironment targetEnvironment = CorrespondenceEnvironment::desk;
    std::optional<QString> targetTrayID {};
    std::optional<QString> targetWorkspaceID {};
    QDateTime createdAt {};

    // A new rule; stores the pattern trimmed and lower-cased, everything else unchanged.
    [[nodiscard]] static RoutingRule make(const QString& id, const QString& deskID,
        const QString& senderPattern, CorrespondenceEnvironment targetEnvironment,
        const std::optional<QString>& targetTrayID, const std::optional<QString>& targetWorkspaceID,
        const QDateTime& createdAt);

    // Whether the address of any sender matches the pattern; display names never count. The pattern is
    // normalised again here, so a rule decoded unnormalised still matches.
    [[nodiscard]] bool matches(const QList<EmailAddress>& senderAddresses) const;

    bool operator==(const RoutingRule&) const = default;
};

size_t qHash(const RoutingRule& rule, size_t seed = 0);
[[nodiscard]] QJsonObject toJson(const RoutingRule& rule);
template <> RoutingRule fromJson<RoutingRule>(const QJsonValue& value);

}  // namespace kaplo
