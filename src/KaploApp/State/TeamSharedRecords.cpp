#include "State/TeamSharedRecords.h"

#include "Models/JsonCoding.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace kaplo::teamMerge {

namespace {

template <typename Record> QSet<QString> idsOf(const QList<Record>& records)
{
    QSet<QString> ids;
    for (const Record& record : records)
        ids.insert(record.id);
    return ids;
}

QJsonArray sortedArray(const QSet<QString>& ids)
{
    QList<QString> sorted(ids.cbegin(), ids.cend());
    std::sort(sorted.begin(), sorted.end());
    return QJsonArray::fromStringList(sorted);
}

QSet<QString> idSet(const json::ObjectReader& reader, const char* key)
{
    const QList<QString> ids = reader.required<QList<QString>>(key);
    return QSet<QString>(ids.cbegin(), ids.cend());
}

// The kinds of records, each with its key in the stored form.
template <typename IDs, typename Visit> void forEachKind(IDs& ids, Visit visit)
{
    visit("desks", ids.desks);
    visit("workspaces", ids.workspaces);
    visit("trays", ids.trays);
    visit("routingRules", ids.routingRules);
    visit("signatures", ids.signatures);
}

}  // namespace

SharedRecordIDs sharedRecordIDs(const TeamSyncPayload& snapshot, const QString& orgID)
{
    return { orgID, idsOf(snapshot.desks), idsOf(snapshot.workspaces), idsOf(snapshot.trays),
        idsOf(snapshot.routingRules), idsOf(snapshot.signatures) };
}

SharedRecordIDs withdrawn(const SharedRecordIDs& before, const SharedRecordIDs& now)
{
    if (before.orgID != now.orgID)
        return { now.orgID, {}, {}, {}, {}, {} };
    return { now.orgID, before.desks - now.desks, before.workspaces - now.workspaces,
        before.trays - now.trays, before.routingRules - now.routingRules,
        before.signatures - now.signatures };
}

QByteArray encoded(const SharedRecordIDs& ids)
{
    QJsonObject object { { QStringLiteral("orgID"), ids.orgID } };
    forEachKind(ids, [&](const char* key, const QSet<QString>& kind) {
        object.insert(QLatin1StringView(key), sortedArray(kind));
    });
    return json::serialize(object);
}

std::optional<SharedRecordIDs> decodedSharedRecordIDs(const QByteArray& stored)
{
    try {
        const json::ObjectReader reader(json::parse(stored));
        SharedRecordIDs ids;
        ids.orgID = reader.required<QString>("orgID");
        forEachKind(ids, [&](const char* key, QSet<QString>& kind) { kind = idSet(reader, key); });
        return ids;
    } catch (const JsonDecodingError&) {
        return std::nullopt;
    }
}

QString teamDeskMemberID(const QString& deskID, const QString& userID)
{
    return deskID + QStringLiteral("::") + userID;
}

DeskMemberPlan deskMemberPlan(const TeamSyncPayload& snapshot,
    const QHash<QString, QList<DeskMember>>& localMembers, const QString& currentUserID)
{
    DeskMemberPlan plan;
    QSet<QString> teamRows;
    for (const Desk& desk : snapshot.desks) {
        for (const TeamMemberSummary& member : snapshot.members) {
            plan.save.append(DeskMember { teamDeskMemberID(desk.id, member.id), desk.id, member.name,
                member.email, member.id == currentUserID });
            teamRows.insert(plan.save.last().id);
        }
    }
    // Written by earlier versions of the merge under the bare user identifier, into whichever desk was
    // active.
    const QSet<QString> bareTeamIDs = idsOf(snapshot.members);
    const QSet<QString> teamDeskIDs = idsOf(snapshot.desks);
    for (auto desk = localMembers.cbegin(); desk != localMembers.cend(); ++desk) {
        for (const DeskMember& member : desk.value()) {
            const bool stale = teamDeskIDs.contains(desk.key()) ? !teamRows.contains(member.id)
                                                                : bareTeamIDs.contains(member.id);
            if (stale)
                plan.retire.append(member);
        }
    }
    return plan;
}

}  // namespace kaplo::teamMerge
