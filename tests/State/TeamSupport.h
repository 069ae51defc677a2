#pragma once

// The team server as the team tests script it: sign-in replies, snapshots and a store operation that
// may throw to its caller.

#include "Models/JsonCoding.h"
#include "Sync/TeamAPIRecords.h"
#include "support/LocalHttpServer.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace kaplo::test {

// How long a test waits for a store operation, or for what a server and another client do: ample for the
// sanitizer build on two loaded cores. A test that passes waits only as long as that takes.
inline constexpr int patience = 60'000;  // milliseconds

// Runs the event loop until `condition` holds; false when it did not within `limit`.
template <typename Condition> bool waitUntil(Condition condition, int limit = patience)
{
    return QTest::qWaitFor(std::move(condition), limit);
}

inline TeamSession teamSession(const QString& serverURL, const QString& token, TeamRole role,
    const QString& userID = QStringLiteral("u-ann"))
{
    return TeamSession { serverURL, token,
        TeamUser { userID, QStringLiteral("org-1"), QStringLiteral("Ann Lee"),
            QStringLiteral("ann@example.com"), role },
        TeamOrg { QStringLiteral("org-1"), QStringLiteral("Lee & Co") } };
}

inline TeamInvite invite(const QString& code, const QString& email, const QString& name)
{
    TeamInvite invite;
    invite.code = code;
    invite.email = email;
    invite.name = name;
    return invite;
}

// The reply of a sign-in, registration or password reset.
inline ScriptedHttpResponse signInReply(const TeamSession& session)
{
    QJsonObject reply = toJson(session);
    reply.remove(QStringLiteral("serverURL"));
    return ScriptedHttpResponse::json(200, json::serialize(reply));
}

inline ScriptedHttpResponse snapshotReply(const TeamSyncPayload& payload)
{
    return ScriptedHttpResponse::json(200, json::serialize(toJson(payload)));
}

inline ScriptedHttpResponse invitesReply(const QList<TeamInvite>& invites)
{
    QJsonArray list;
    for (const TeamInvite& invite : invites)
        list.append(toJson(invite));
    return ScriptedHttpResponse::json(200, QJsonDocument(QJsonObject { { "invites", list } }).toJson());
}

// The requests that reached `target`, in order.
inline QList<RecordedHttpRequest> requestsTo(const LocalHttpServer& server, const QByteArray& target)
{
    QList<RecordedHttpRequest> found;
    for (const RecordedHttpRequest& request : server.requests())
        if (request.target == target)
            found.append(request);
    return found;
}

// What a store operation that throws to its caller ended with.
template <typename T> struct Awaited {
    bool ended = false;
    std::optional<T> value;
    std::exception_ptr error;

    // The error as E; fails the test when it threw nothing or something else.
    template <typename E> std::optional<E> errorAs() const
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const E& thrown) {
            return thrown;
        } catch (...) {
        }
        ADD_FAILURE() << "the operation did not throw the expected error";
        return std::nullopt;
    }
};

template <typename T> QCoro::Task<> collect(QCoro::Task<T> task, std::shared_ptr<Awaited<T>> awaited)
{
    try {
        T value = co_await task;
        awaited->value = std::move(value);
    } catch (...) {
        awaited->error = std::current_exception();
    }
    awaited->ended = true;
}

inline QCoro::Task<> collect(QCoro::Task<> task, std::shared_ptr<Awaited<std::monostate>> awaited)
{
    try {
        co_await task;
    } catch (...) {
        awaited->error = std::current_exception();
    }
    awaited->ended = true;
}

// Runs the operation with the event loop until it ends (QCoro's own wait never returns from a throw).
template <typename T> auto await(QCoro::Task<T> task)
{
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    auto awaited = std::make_shared<Awaited<Value>>();
    collect(std::move(task), awaited);
    EXPECT_TRUE(waitUntil([&] { return awaited->ended; }));
    return *awaited;
}

}  // namespace kaplo::test
