// Feeds arbitrary request bodies to every call of the team server, signed in as a team's admin: the
// first byte picks the call, the rest is the body. Whatever arrives, the reply is a JSON object, and
// anything but success says why in "error".
#include "FuzzTarget.h"

#include "Models/JsonCoding.h"
#include "SqliteTeamStore.h"
#include "TeamCrypto.h"
#include "TeamService.h"

#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

using namespace kaplo::teamserver;

// A team server with one registered admin and one desk, set up through the same handle() call that
// the fuzzed requests use. Members are destroyed in reverse order: the service goes before the
// store and the secret box it was given by reference, and the folder with their files goes last.
// Keep that order when adding members.
struct World {
    World()
    {
        initialiseCrypto();
        store = std::make_unique<SqliteTeamStore>(folder.filePath(QStringLiteral("team.sqlite")));
        secrets = std::make_unique<SecretBox>(folder.filePath(QStringLiteral("secret.key")));
        service = std::make_unique<TeamService>(*store, *secrets, TeamServiceOptions {});
        const TeamReply registered = service->handle({ "POST", "/v1/auth/register", std::nullopt,
            R"({"name": "Ann", "email": "ann@example.com", "password": "correct horse", "orgName": "A"})",
            QStringLiteral("127.0.0.1") });
        // The token from the registration reply signs in the desk request below and each fuzzed
        // request.
        token = kaplo::json::ObjectReader(kaplo::json::parse(registered.body)).required<QString>("token");
        (void)service->handle({ "PUT", "/v1/desks/d1", token,
            R"({"id": "d1", "name": "D", "iconName": "i", "colorHex": "#000", "isShared": true, "sortOrder": 0})",
            QStringLiteral("127.0.0.1") });
    }
    QTemporaryDir folder;
    std::unique_ptr<SqliteTeamStore> store;
    std::unique_ptr<SecretBox> secrets;
    std::unique_ptr<TeamService> service;
    QString token;
};

}  // namespace

KAPLO_FUZZ_TARGET(TeamRequestFuzzer)
{
    // One world serves the whole process, so what an earlier input stored is still there for later
    // ones, and a result can depend on the inputs before it.
    static World world;
    if (size == 0)
        return 0;
    // The remainder maps any byte to a route: with 20 routes, byte 45 would pick route 5.
    const TeamRoute& route = teamRoutes.at(data[0] % teamRoutes.size());
    QByteArray target(route.path.data(), static_cast<qsizetype>(route.path.size()));
    // A path that ends in a slash still needs an identifier. Account calls get a UUID, and the
    // others get "d1", the desk that World created.
    if (target.endsWith('/'))
        target += route.call == TeamCall::upsertAccount ? "6F9619FF-8B86-D011-B42D-00C04FC964FF" : "d1";
    const QByteArray body(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const TeamReply reply = world.service->handle(
        { QByteArray(route.method.data(), static_cast<qsizetype>(route.method.size())), target, world.token,
            body, QStringLiteral("127.0.0.1") });
    QJsonObject object;
    try {
        object = kaplo::json::requireObject(kaplo::json::parse(reply.body));
    } catch (const kaplo::JsonDecodingError&) {
        // The event stream is the one call whose reply may be something other than a JSON object;
        // it ends here, before the status checks.
        if (route.call != TeamCall::streamEvents)
            kaplo::fuzz::fail("a reply that is no JSON object");
        return 0;
    }
    // Only status 200 counts as success, so a route that answered with another success code would
    // need an "error" text too.
    if (reply.status != 200 && !object.value(QStringLiteral("error")).isString())
        kaplo::fuzz::fail("a refusal without its error text");
    // A status of 500 or more is a finding even when the reply carries a proper error text.
    if (reply.status >= 500)
        kaplo::fuzz::fail("a server error from a request body");
    return 0;
}
