#pragma once

#include "Models/JsonCoding.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace kaplo {

// The kinds of shared record a change to the team touches.
enum class TeamRecordKind {
    desk,  // "desk"
    workspace,  // "workspace"
    tray,  // "tray"
    rule,  // "rule"
    account,  // "account": a shared mailbox; its password is read from the secret store when it is sent
    signature,  // "signature"
    workflow,  // "workflow": the shared triage record of one message, keyed by the message
};

[[nodiscard]] QString toString(TeamRecordKind kind);
template <> QList<TeamRecordKind> allCases<TeamRecordKind>();

// A change to a shared record that the team server has not acknowledged yet. The cache keeps it until
// the server takes it or refuses it, so that neither an absent server nor a program that ends loses it.
struct TeamOutboxItem {
    // The order in which the changes were made and are sent; the cache gives it.
    qint64 sequence = 0;
    TeamRecordKind kind = TeamRecordKind::desk;
    QString recordID {};
    // The record as changed, in its local JSON form; none for a deletion.
    std::optional<QJsonObject> record {};
    // The local record before the change, put back when the server refuses it; none when the change
    // made the record.
    std::optional<QJsonObject> previous {};
    // The session the change was made in: it goes to that server, as that user, and to no other.
    QString serverURL {};
    QString userID {};
    QDateTime createdAt {};
    qint64 attempts = 0;
    // Why the last attempt did not reach the server.
    std::optional<QString> lastError {};

    [[nodiscard]] bool isDeletion() const { return !record.has_value(); }
    // Another change of the same record.
    [[nodiscard]] bool touchesSameRecord(const TeamOutboxItem& other) const
    {
        return kind == other.kind && recordID == other.recordID;
    }

    bool operator==(const TeamOutboxItem&) const = default;
};

}  // namespace kaplo
