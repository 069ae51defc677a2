#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <string_view>

// Who may make which call: the one table the server checks on every request. The README repeats it.

namespace kaplo::teamserver {

enum class TeamCall {
    health,
    registerAccount,
    login,
    forgotPassword,
    resetPassword,
    fetchSync,
    streamEvents,
    createInvite,
    listInvites,
    removeMember,
    updateMemberRole,
    upsertDesk,
    deleteDesk,
    upsertWorkspace,
    upsertTray,
    deleteTray,
    upsertRule,
    deleteRule,
    upsertAccount,
    upsertSignature,
    deleteSignature,
    upsertWorkflow,
};

enum class Access {
    anyone,  // no token needed
    member,  // any member of the team, admins included
    deskMember,  // an admin, or a member on the desk of the record (before and after the change)
    admin,  // team admins only
};

struct TeamRoute {
    TeamCall call;
    std::string_view method;
    std::string_view path;  // a trailing "/" takes exactly one more path segment, the record's id
    Access access;
};

inline constexpr std::array teamRoutes {
    TeamRoute { TeamCall::health, "GET", "/health", Access::anyone },
    TeamRoute { TeamCall::registerAccount, "POST", "/v1/auth/register", Access::anyone },
    TeamRoute { TeamCall::login, "POST", "/v1/auth/login", Access::anyone },
    TeamRoute { TeamCall::forgotPassword, "POST", "/v1/auth/forgot-password", Access::anyone },
    TeamRoute { TeamCall::resetPassword, "POST", "/v1/auth/reset-password", Access::anyone },
    TeamRoute { TeamCall::fetchSync, "GET", "/v1/sync", Access::member },
    TeamRoute { TeamCall::streamEvents, "GET", "/v1/events", Access::member },
    TeamRoute { TeamCall::createInvite, "POST", "/v1/invites", Access::admin },
    TeamRoute { TeamCall::listInvites, "GET", "/v1/invites", Access::admin },
    TeamRoute { TeamCall::removeMember, "DELETE", "/v1/members/", Access::admin },
    TeamRoute { TeamCall::updateMemberRole, "PATCH", "/v1/members/", Access::admin },
    TeamRoute { TeamCall::upsertDesk, "PUT", "/v1/desks/", Access::admin },
    TeamRoute { TeamCall::deleteDesk, "DELETE", "/v1/desks/", Access::admin },
    TeamRoute { TeamCall::upsertWorkspace, "PUT", "/v1/workspaces/", Access::admin },
    TeamRoute { TeamCall::upsertTray, "PUT", "/v1/trays/", Access::admin },
    TeamRoute { TeamCall::deleteTray, "DELETE", "/v1/trays/", Access::admin },
    TeamRoute { TeamCall::upsertRule, "PUT", "/v1/rules/", Access::admin },
    TeamRoute { TeamCall::deleteRule, "DELETE", "/v1/rules/", Access::admin },
    TeamRoute { TeamCall::upsertAccount, "PUT", "/v1/accounts/", Access::admin },
    TeamRoute { TeamCall::upsertSignature, "PUT", "/v1/signatures/", Access::admin },
    TeamRoute { TeamCall::deleteSignature, "DELETE", "/v1/signatures/", Access::admin },
    TeamRoute { TeamCall::upsertWorkflow, "PUT", "/v1/workflows/", Access::deskMember },
};

struct RouteMatch {
    const TeamRoute* route = nullptr;  // none: no call for this method and path
    bool pathKnown = false;  // some call has this path, perhaps with another method
    QString id;  // the decoded id segment of a record path
};

// Finds the call of a request target (its query, if any, is ignored). The id segment is
// percent-decoded once and must be valid UTF-8, non-empty and at most 1024 bytes; a path with more
// segments or with "." or ".." segments names no call.
[[nodiscard]] RouteMatch matchRoute(std::string_view method, std::string_view target);

}  // namespace kaplo::teamserver
