#include "State/MailStore.h"

#include <QSettings>

#include <algorithm>

// Who may change what: every view and every operation that changes a desk, tray, rule, signature,
// account or workspace asks here, so that a member's window never offers a change the team's server
// would refuse and the next snapshot would undo.

namespace kaplo {

namespace {

bool isSharedAccount(const IMAPAccount& account)
{
    return account.defaultIncomingVisibility == CorrespondenceVisibility::sharedOnDesk;
}

// The team merge's memory of the shared records it last wrote (TeamSharedRecords.h).
constexpr QLatin1StringView teamRecordsKey { "kaplo.team.sharedRecords" };

// Whether the signed-in team's last merged snapshot held the record of this kind.
bool cameFromTeam(const std::optional<teamMerge::SharedRecordIDs>& shared,
    const std::optional<TeamSession>& session, QSet<QString> teamMerge::SharedRecordIDs::*kind,
    const QString& id)
{
    return shared && session && shared->orgID == session->org.id && ((*shared).*kind).contains(id);
}

}  // namespace

bool MailStore::isSignatureAdminControlled(const EmailSignature& signature) const
{
    if (signature.accountID) {
        const auto account = std::find_if(accounts_.cbegin(), accounts_.cend(),
            [&](const IMAPAccount& account) { return account.id == *signature.accountID; });
        // A listed account decides alone: a private account's signature stays private on a shared desk.
        if (account != accounts_.cend())
            return isSharedAccount(*account);
    }
    return isSharedDesk(signature.deskID);
}

bool MailStore::canAddTo(const QString& deskID) const
{
    return !isSharedDesk(deskID) || isCurrentUserTeamAdmin();
}

bool MailStore::canEdit(const Desk& desk) const
{
    return !desk.isShared || isCurrentUserTeamAdmin();
}

bool MailStore::canEdit(const DeskTray& tray) const
{
    return canAddTo(tray.deskID);
}

bool MailStore::canEdit(const RoutingRule& rule) const
{
    // A member's own rule on a shared desk routes their own mail and stays on this machine.
    return canAddTo(rule.deskID)
        || !cameFromTeam(
            storedTeamRecords(), teamSession_, &teamMerge::SharedRecordIDs::routingRules, rule.id);
}

bool MailStore::canEdit(const EmailSignature& signature) const
{
    return !isSignatureAdminControlled(signature) || isCurrentUserTeamAdmin();
}

bool MailStore::canEdit(const IMAPAccount& account) const
{
    return !isSharedAccount(account) || isCurrentUserTeamAdmin();
}

bool MailStore::canEdit(const BusinessWorkspace& workspace) const
{
    return isCurrentUserTeamAdmin()
        || !cameFromTeam(
            storedTeamRecords(), teamSession_, &teamMerge::SharedRecordIDs::workspaces, workspace.id);
}

QString MailStore::teamAdminOnlyMessage()
{
    return tr("Only a Team Admin can change what the team shares.");
}

bool MailStore::refusesTeamRecordChange(bool mayChange)
{
    if (!mayChange)
        setBannerError(teamAdminOnlyMessage());
    return !mayChange;
}

std::optional<teamMerge::SharedRecordIDs> MailStore::storedTeamRecords() const
{
    return teamMerge::decodedSharedRecordIDs(settings_->value(teamRecordsKey).toByteArray());
}

void MailStore::storeTeamRecords(const teamMerge::SharedRecordIDs& records)
{
    settings_->setValue(teamRecordsKey, teamMerge::encoded(records));
}

}  // namespace kaplo
