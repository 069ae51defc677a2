/*
 * Checks the calls of TeamSyncClient one by one: the method, path, token and JSON body that each
 * sends, and how its reply is decoded. The replies and sample records at the top are shared by the
 * tests. The fixture runs a local server, and session() gives a signed-in session that points to
 * it. A reply has to be queued before the call, which waits for it, and the recorded request is
 * read afterwards. One large table covers the request side; the tests after it cover replies,
 * where a missing or mistyped required value has to raise JsonDecodingError instead of giving a
 * partly filled result.
 */
#include "Sync/TeamSyncClient.h"
#include "Models/JsonCoding.h"
#include "support/LocalHttpServer.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace kaplo {
namespace {

using test::LocalHttpServer;
using test::ScriptedHttpResponse;

// The least that calls without a result accept: an object with a boolean "ok".
const QByteArray okReply = R"({"ok":true})";
// A complete sign-in reply, used for register, login and reset password alike, since each of them
// answers with a token, a user and an organisation.
const QByteArray signInReply = R"({"token":"tok-new","user":{"id":"u1","orgID":"o1","name":"Ann",
    "email":"ann@example.com","role":"admin"},"org":{"id":"o1","name":"Acme"},"expiresIn":3600})";
// A new invite comes wrapped under "invite", whereas the listing holds an array under "invites".
const QByteArray inviteReply = R"({"invite":{"code":"C0DE","email":"bo@example.com","name":"Bo",
    "role":"member","deskIDs":[]}})";
// The lists may be empty but have to be there; the last test leaves one out and expects a failure.
const QByteArray emptySnapshot = R"({"members":[],"desks":[],"workspaces":[],"trays":[],"accounts":[],
    "signatures":[],"routingRules":[],"workflows":[]})";

// Takes milliseconds, while the requests carry seconds with a fraction: 1'700'000'000'250 is sent
// as 1700000000.25. The fractions used here (.25, .125, .5) are exact in binary, so the parsed
// numbers can be compared for equality.
QDateTime utc(qint64 unixMilliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(unixMilliseconds, Qt::UTC);
}

// Written in lower case with braces on purpose of contrast: paths and bodies have to carry it in
// upper case without braces.
const QUuid accountID = QUuid::fromString(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));

// Every row that uses this account compares the whole body, so fields set here but absent from the
// expected JSON are shown not to be sent. That holds for id, which appears in the path alone, and
// for createdAt.
IMAPAccount sharedAccount()
{
    IMAPAccount account;
    account.id = accountID;
    account.displayName = QStringLiteral("Support");
    account.emailAddress = QStringLiteral("support@example.com");
    account.host = QStringLiteral("imap.example.com");
    account.port = 993;
    account.security = IMAPSecurityMode::tls;
    account.username = QStringLiteral("support");
    account.smtpHost = QStringLiteral("smtp.example.com");
    account.smtpPort = 587;
    account.smtpSecurity = IMAPSecurityMode::starttls;
    account.authMethod = MailAuthMethod::password;
    account.deskID = QStringLiteral("desk_1a2b3c4d");
    account.defaultIncomingVisibility = CorrespondenceVisibility::sharedOnDesk;
    account.createdAt = utc(1'600'000'000'000);
    return account;
}

// Fields not set here, such as jobTitle and phone, are expected in the body as empty strings
// rather than left out. The id goes into the path and not into the body.
EmailSignature signature()
{
    EmailSignature sig;
    sig.id = QStringLiteral("sig_9f8e7d6c");
    // The blank at the end shows that titles are sent untrimmed.
    sig.title = QStringLiteral("Main ");
    sig.deskID = QStringLiteral("desk_1a2b3c4d");
    sig.accountID = accountID;
    sig.templateStyle = SignatureTemplateStyle::modernPill;
    sig.accentColorHex = QStringLiteral("#FF6600");
    // The length is passed explicitly. Nine bytes make twelve Base64 characters without padding,
    // and the last byte, 0xff, makes the text end in "/". The URL-safe alphabet would give "_"
    // there, so the expected "iVBORw0KGgr/" pins the standard one.
    sig.logoData = QByteArray("\x89PNG\r\n\x1a\n\xff", 9);
    sig.logoMimeType = QStringLiteral("image/png");
    sig.fullName = QStringLiteral("Ann Example");
    sig.updatedAt = utc(1'700'000'000'250);
    return sig;
}

// Holds more than is sent: extractedAmount, extractedReference and eventDate are filled in but
// missing from the expected bodies, so a request that carried them would fail the comparison.
CorrespondenceWorkflow workflow()
{
    CorrespondenceWorkflow flow;
    flow.deskID = QStringLiteral("desk_1a2b3c4d");
    flow.environment = CorrespondenceEnvironment::desk;
    flow.trayID = QStringLiteral("desk_1a2b3c4d::invoice");
    flow.status = WorkflowStatus::deferred;
    flow.visibility = CorrespondenceVisibility::sharedOnDesk;
    flow.responsibility = ResponsibilityScope::assignedToMe;
    flow.assignedMemberID = QStringLiteral("m1");
    flow.reminderDate = utc(1'700'000'100'125);
    // Sets the optional to empty text, which is sent as "statusNote":"". An unset note leaves the
    // key out, as the second workflow row shows.
    flow.statusNote = QString();
    flow.extractedAmount = QStringLiteral("EUR 12.00");
    flow.extractedReference = QStringLiteral("INV-1");
    flow.eventDate = utc(1'600'000'000'000);
    flow.updatedAt = utc(1'700'000'000'500);
    return flow;
}

class TeamSyncClientTest : public ::testing::Test {
protected:
    LocalHttpServer server;
    // The token "tok-1" differs from the "tok-new" of the sign-in reply, so a header shows which
    // of the two was used. User and organisation carry just their ids.
    TeamSession session() const
    {
        return { server.url(), QStringLiteral("tok-1"),
            { QStringLiteral("u1"), QStringLiteral("o1"), {}, {}, {} }, { QStringLiteral("o1"), {} } };
    }
};

// A row pairs a call with the reply it gets and the request it has to produce. The reply must be
// one the call accepts: an exception would leave the test and skip the rows after it.
TEST_F(TeamSyncClientTest, EveryCallSendsItsMethodPathTokenAndBody)
{
    const struct {
        const char* name;
        // Receives both the address and a session. Calls made before sign-in use the address, the
        // others take address and token from the session.
        std::function<void(const QString& url, const TeamSession&)> call;
        QByteArray reply;
        QByteArray method;
        QByteArray target;
        // False means that the header has to be absent, not merely empty.
        bool authorized;
        const char* body;  // nullptr: no body
    } rows[] = {
        { "register founding",
            [](const QString& url, const TeamSession&) {
                // The password keeps its outer blanks. The organisation is given and the invite
                // code is not, so "orgName" is sent and "inviteCode" left out.
                TeamSyncClient::registerAccount(
                    url, "Ann", "ann@example.com", " pw ", QStringLiteral("Acme"), std::nullopt);
            },
            signInReply, "POST", "/v1/auth/register", false,
            R"({"name":"Ann","email":"ann@example.com","password":" pw ","orgName":"Acme"})" },
        { "register without organisation or code",
            [](const QString& url, const TeamSession&) {
                // Both optionals are unset, so neither key appears in the body.
                TeamSyncClient::registerAccount(url, "Ann", "a@x", "pw", std::nullopt, std::nullopt);
            },
            signInReply, "POST", "/v1/auth/register", false,
            R"({"name":"Ann","email":"a@x","password":"pw"})" },
        { "register with empty organisation and code",
            [](const QString& url, const TeamSession&) {
                // QString() counts as a value here: both keys are sent with empty text, unlike in
                // the row above.
                TeamSyncClient::registerAccount(url, "Ann", "a@x", "pw", QString(), QString());
            },
            signInReply, "POST", "/v1/auth/register", false,
            R"({"name":"Ann","email":"a@x","password":"pw","orgName":"","inviteCode":""})" },
        { "login", [](const QString& url, const TeamSession&) { TeamSyncClient::login(url, "a@x", "pw"); },
            signInReply, "POST", "/v1/auth/login", false, R"({"email":"a@x","password":"pw"})" },
        { "forgot password",
            [](const QString& url, const TeamSession&) { TeamSyncClient::forgotPassword(url, "a@x"); },
            R"({"ok":true})", "POST", "/v1/auth/forgot-password", false, R"({"email":"a@x"})" },
        { "reset password",
            [](const QString& url, const TeamSession&) {
                // A reset answers like a login, with a new session, so okReply would not do as the
                // reply.
                TeamSyncClient::resetPassword(url, "a@x", "123456", "new pw");
            },
            signInReply, "POST", "/v1/auth/reset-password", false,
            R"({"email":"a@x","code":"123456","newPassword":"new pw"})" },
        { "snapshot", [](const QString&, const TeamSession& s) { TeamSyncClient::fetchSync(s); },
            emptySnapshot, "GET", "/v1/sync", true, nullptr },
        { "create invite without desks",
            [](const QString&, const TeamSession& s) {
                // An empty desk list is still sent, as "deskIDs":[].
                TeamSyncClient::createInvite(s, "bo@example.com", "Bo", TeamRole::member, {});
            },
            inviteReply, "POST", "/v1/invites", true,
            R"({"email":"bo@example.com","name":"Bo","role":"member","deskIDs":[]})" },
        { "list invites", [](const QString&, const TeamSession& s) { TeamSyncClient::listInvites(s); },
            R"({"invites":[]})", "GET", "/v1/invites", true, nullptr },
        { "remove member",
            [](const QString&, const TeamSession& s) {
                // The id holds a blank, a slash and a letter outside ASCII. It has to arrive as
                // one segment, m%201%2Fren%C3%A9; with a bare slash the path would name something
                // below "m 1".
                TeamSyncClient::removeMember(s, QStringLiteral("m 1/ren\u00E9"));
            },
            okReply, "DELETE", "/v1/members/m%201%2Fren%C3%A9", true, nullptr },
        { "update member role",
            [](const QString&, const TeamSession& s) {
                // Dots, underscores, hyphens and colons need no escaping and stay readable in the
                // path.
                TeamSyncClient::updateMemberRole(s, "usr-1_a.b:c", TeamRole::admin);
            },
            okReply, "PATCH", "/v1/members/usr-1_a.b:c", true, R"({"role":"admin"})" },
        { "upsert desk",
            [](const QString&, const TeamSession& s) {
                // The desk's id is sent twice, in the path and in the body, as it is for
                // workspaces, trays and rules. Accounts, signatures and workflows carry theirs in
                // the path alone.
                TeamSyncClient::upsertDesk(s, { "desk_1a2b3c4d", "Ops", "tray.2", "#112233", true, 2 });
            },
            okReply, "PUT", "/v1/desks/desk_1a2b3c4d", true,
            R"({"id":"desk_1a2b3c4d","name":"Ops","iconName":"tray.2","colorHex":"#112233","isShared":true,"sortOrder":2})" },
        { "delete desk",
            [](const QString&, const TeamSession& s) { TeamSyncClient::deleteDesk(s, "desk_1a2b3c4d"); },
            okReply, "DELETE", "/v1/desks/desk_1a2b3c4d", true, nullptr },
        { "upsert workspace",
            [](const QString&, const TeamSession& s) {
                TeamSyncClient::upsertWorkspace(s, { "ws_1", "Work", "#445566", "briefcase", 1 });
            },
            okReply, "PUT", "/v1/workspaces/ws_1", true,
            R"({"id":"ws_1","name":"Work","colorHex":"#445566","iconName":"briefcase","sortOrder":1})" },
        { "upsert custom tray",
            [](const QString&, const TeamSession& s) {
                // The "::" inside the tray id is left unescaped in the path, so path and body show
                // the same text.
                TeamSyncClient::upsertTray(s,
                    { "desk_1a2b3c4d::tray_0f9e8d7c", "desk_1a2b3c4d", "Legal", "scale", "#000000",
                        TrayKind::custom, 6, false });
            },
            okReply, "PUT", "/v1/trays/desk_1a2b3c4d::tray_0f9e8d7c", true,
            R"({"id":"desk_1a2b3c4d::tray_0f9e8d7c","deskID":"desk_1a2b3c4d","name":"Legal","iconName":"scale",
              "colorHex":"#000000","kind":"custom","sortOrder":6,"isSystem":false})" },
        { "delete tray",
            [](const QString&, const TeamSession& s) {
                TeamSyncClient::deleteTray(s, "desk_1::tray_0f9e8d7c");
            },
            okReply, "DELETE", "/v1/trays/desk_1::tray_0f9e8d7c", true, nullptr },
        { "upsert rule created at the 2001 epoch",
            [](const QString&, const TeamSession& s) {
                // 978'307'200 seconds after 1970 is the start of 2001 in UTC, so createdAt is sent
                // as 0: rules count their seconds from 2001. Signatures and workflows count from
                // 1970, as their updatedAt of about 1.7 billion shows. Mixing up the two would
                // shift a date by 31 years. The two unset targets leave no keys behind.
                TeamSyncClient::upsertRule(s,
                    { "rule_1", "desk_1", "@example.com", CorrespondenceEnvironment::cabinet, std::nullopt,
                        std::nullopt, utc(978'307'200'000) });
            },
            okReply, "PUT", "/v1/rules/rule_1", true,
            R"({"id":"rule_1","deskID":"desk_1","senderPattern":"@example.com","targetEnvironment":"cabinet","createdAt":0})" },
        { "delete rule",
            [](const QString&, const TeamSession& s) { TeamSyncClient::deleteRule(s, "rule_1"); }, okReply,
            "DELETE", "/v1/rules/rule_1", true, nullptr },
        { "upsert account with secret",
            [](const QString&, const TeamSession& s) {
                // The secret has three states, one for each account row: a text is sent as it is,
                // an empty text as "secret":"", and no value leaves the key out.
                TeamSyncClient::upsertAccount(s, sharedAccount(), QStringLiteral("imap pw"));
            },
            okReply, "PUT", "/v1/accounts/0F8FAD5B-D9CB-469F-A165-70867728950E", true,
            R"({"deskID":"desk_1a2b3c4d","displayName":"Support","emailAddress":"support@example.com",
              "host":"imap.example.com","port":993,"security":"TLS / SSL","username":"support",
              "smtpHost":"smtp.example.com","smtpPort":587,"smtpSecurity":"STARTTLS","authMethod":"password",
              "secret":"imap pw","defaultIncomingVisibility":"shared"})" },
        { "upsert account with empty secret",
            [](const QString&, const TeamSession& s) {
                // Changes three enum fields to cover further wire spellings: "private", "None
                // (Insecure)" and "microsoft_oauth2". The expected body needs the json delimiter
                // on its raw string because "None (Insecure)" contains a closing parenthesis
                // followed by a quote, which would end a plain R"( literal.
                IMAPAccount account = sharedAccount();
                account.defaultIncomingVisibility = CorrespondenceVisibility::privateOnly;
                account.security = IMAPSecurityMode::plaintext;
                account.authMethod = MailAuthMethod::microsoftOAuth2;
                TeamSyncClient::upsertAccount(s, account, QString());
            },
            okReply, "PUT", "/v1/accounts/0F8FAD5B-D9CB-469F-A165-70867728950E", true,
            R"json({"deskID":"desk_1a2b3c4d","displayName":"Support","emailAddress":"support@example.com",
              "host":"imap.example.com","port":993,"security":"None (Insecure)","username":"support",
              "smtpHost":"smtp.example.com","smtpPort":587,"smtpSecurity":"STARTTLS",
              "authMethod":"microsoft_oauth2","secret":"","defaultIncomingVisibility":"private"})json" },
        { "upsert account without secret",
            [](const QString&, const TeamSession& s) {
                // Same account as in the first of these rows, so the missing "secret" key is the
                // sole difference between the two bodies.
                TeamSyncClient::upsertAccount(s, sharedAccount(), std::nullopt);
            },
            okReply, "PUT", "/v1/accounts/0F8FAD5B-D9CB-469F-A165-70867728950E", true,
            R"({"deskID":"desk_1a2b3c4d","displayName":"Support","emailAddress":"support@example.com",
              "host":"imap.example.com","port":993,"security":"TLS / SSL","username":"support",
              "smtpHost":"smtp.example.com","smtpPort":587,"smtpSecurity":"STARTTLS","authMethod":"password",
              "defaultIncomingVisibility":"shared"})" },
        { "upsert signature with logo",
            [](const QString&, const TeamSession& s) { TeamSyncClient::upsertSignature(s, signature()); },
            okReply, "PUT", "/v1/signatures/sig_9f8e7d6c", true,
            R"({"title":"Main ","deskID":"desk_1a2b3c4d","accountID":"0F8FAD5B-D9CB-469F-A165-70867728950E",
              "template":"modernPill","accentColorHex":"#FF6600","logoData":"iVBORw0KGgr/",
              "logoMimeType":"image/png","fullName":"Ann Example","jobTitle":"","companyName":"","email":"",
              "phone":"","website":"","address":"","footerNote":"","updatedAt":1700000000.25})" },
        { "upsert desk-wide signature with a MIME type but no logo",
            [](const QString&, const TeamSession& s) {
                // Without an account the signature applies to the whole desk, and "accountID" is
                // left out instead of being sent as null. "logoData" goes as well, but the MIME
                // type is sent whether or not there is a logo.
                EmailSignature sig = signature();
                sig.accountID.reset();
                sig.logoData.reset();
                TeamSyncClient::upsertSignature(s, sig);
            },
            okReply, "PUT", "/v1/signatures/sig_9f8e7d6c", true,
            R"({"title":"Main ","deskID":"desk_1a2b3c4d","template":"modernPill","accentColorHex":"#FF6600",
              "logoMimeType":"image/png","fullName":"Ann Example","jobTitle":"","companyName":"","email":"",
              "phone":"","website":"","address":"","footerNote":"","updatedAt":1700000000.25})" },
        { "delete signature",
            [](const QString&, const TeamSession& s) { TeamSyncClient::deleteSignature(s, "sig_9f8e7d6c"); },
            okReply, "DELETE", "/v1/signatures/sig_9f8e7d6c", true, nullptr },
        { "upsert workflow in a folder with a blank",
            [](const QString&, const TeamSession& s) {
                // The workflow id joins account, folder and a number with "::". The colons stay,
                // and the blank in the folder name becomes %20.
                TeamSyncClient::upsertWorkflow(
                    s, "0F8FAD5B-D9CB-469F-A165-70867728950E::Sent Messages::42", workflow());
            },
            okReply, "PUT", "/v1/workflows/0F8FAD5B-D9CB-469F-A165-70867728950E::Sent%20Messages::42", true,
            R"({"deskID":"desk_1a2b3c4d","environment":"desk","trayID":"desk_1a2b3c4d::invoice","status":"deferred",
              "visibility":"shared","responsibility":"assigned_to_me","assignedMemberID":"m1",
              "reminderDate":1700000100.125,"statusNote":"","updatedAt":1700000000.5})" },
        { "upsert workflow without reminder in a nested folder",
            [](const QString&, const TeamSession& s) {
                // Turns the optionals around: those set in workflow() are cleared and have to
                // vanish from the body, while workspaceID and assigneeName are set and have to
                // appear. The other enum fields get new values to cover more spellings.
                CorrespondenceWorkflow flow = workflow();
                flow.reminderDate.reset();
                flow.trayID.reset();
                flow.assignedMemberID.reset();
                flow.statusNote.reset();
                flow.workspaceID = QStringLiteral("ws_1");
                flow.assigneeName = QStringLiteral("Bo");
                flow.environment = CorrespondenceEnvironment::reception;
                flow.status = WorkflowStatus::actionRequired;
                flow.visibility = CorrespondenceVisibility::privateOnly;
                flow.responsibility = ResponsibilityScope::sharedWithMe;
                // The folder name contains a slash. Escaped as %2F, it keeps the id in one
                // segment, so the number after it still belongs to the same id.
                TeamSyncClient::upsertWorkflow(s, "ID::[Archive]/Old Reports::7", flow);
            },
            okReply, "PUT", "/v1/workflows/ID::%5BArchive%5D%2FOld%20Reports::7", true,
            R"({"deskID":"desk_1a2b3c4d","environment":"reception","status":"action_required","workspaceID":"ws_1",
              "visibility":"private","responsibility":"shared_with_me","assigneeName":"Bo","updatedAt":1700000000.5})" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Queued before the call because the call does not return until it has been answered.
        server.enqueue(ScriptedHttpResponse::json(200, row.reply));
        row.call(server.url(), session());
        const test::RecordedHttpRequest request = server.lastRequest();
        EXPECT_EQ(request.method, row.method);
        EXPECT_EQ(request.target, row.target);
        // Expected on requests without a body too.
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        if (row.authorized)
            EXPECT_EQ(request.header("Authorization"), "Bearer tok-1");
        else
            EXPECT_FALSE(request.hasHeader("Authorization"));
        if (row.body == nullptr) {
            EXPECT_TRUE(request.body.isEmpty());
        } else {
            QJsonParseError error;
            const QJsonObject expected = QJsonDocument::fromJson(row.body, &error).object();
            // Checks the expected text itself. A typing error in a row would otherwise parse to an
            // empty object and look like a wrong request.
            ASSERT_EQ(error.error, QJsonParseError::NoError) << row.body;
            // Comparing parsed objects ignores key order and the line breaks in the rows, but a
            // missing or an extra key still fails.
            EXPECT_EQ(request.jsonObject(), expected) << request.body.toStdString();
        }
    }
}

// The address is typed with blanks, slashes and a line break. It has to work for the login itself
// and also be stored in its normalised form, so that the session does not keep the text as typed.
TEST_F(TeamSyncClientTest, SignInBuildsTheSessionOnTheNormalisedAddress)
{
    server.enqueue(ScriptedHttpResponse::json(200, signInReply));
    const TeamSession signedIn
        = TeamSyncClient::login(QStringLiteral("  ") + server.url() + QStringLiteral("//\n"),
            QStringLiteral("a@x"), QStringLiteral("pw"));
    EXPECT_EQ(server.lastRequest().target, "/v1/auth/login");
    EXPECT_EQ(signedIn.serverURL, server.url());
    EXPECT_EQ(signedIn.token, QStringLiteral("tok-new"));
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(signedIn.user, (TeamUser { "u1", "o1", "Ann", "ann@example.com", TeamRole::admin }));
    EXPECT_EQ(signedIn.org, (TeamOrg { "o1", "Acme" }));
}

TEST_F(TeamSyncClientTest, SignInRepliesAreReadStrictly)
{
    // Each reply departs from a good one in a single point: no token, an unknown role, a null
    // token, an organisation without a name. None of them may be filled up with a default.
    const QByteArray badReplies[] = {
        R"({"user":{"id":"u1","orgID":"o1","name":"A","email":"a","role":"admin"},"org":{"id":"o1","name":"A"}})",
        R"({"token":"t","user":{"id":"u1","orgID":"o1","name":"A","email":"a","role":"owner"},"org":{"id":"o1","name":"A"}})",
        R"({"token":null,"user":{"id":"u1","orgID":"o1","name":"A","email":"a","role":"admin"},"org":{"id":"o1","name":"A"}})",
        R"({"token":"t","user":{"id":"u1","orgID":"o1","name":"A","email":"a","role":"admin"},"org":{"id":"o1"}})",
    };
    for (const QByteArray& reply : badReplies) {
        SCOPED_TRACE(reply.toStdString());
        server.enqueue(ScriptedHttpResponse::json(200, reply));
        // Reset password stands in for the calls that read a sign-in reply.
        EXPECT_THROW(TeamSyncClient::resetPassword(server.url(), "a@x", "123456", "pw"), JsonDecodingError);
    }

    // A failing status is reported as a server error with the server's own text, before any
    // attempt to read a session from the body.
    server.enqueue(ScriptedHttpResponse::json(401, R"({"error":"Invalid email or password."})"));
    try {
        TeamSyncClient::login(server.url(), "a@x", "wrong");
        FAIL() << "expected a server error";
    } catch (const TeamSyncError& error) {
        EXPECT_EQ(error.status(), 401);
        EXPECT_EQ(error.userMessage(), QStringLiteral("Invalid email or password."));
    }
}

// The result follows "emailSent" alone: {"ok":false,"emailSent":true} still gives true. Missing or
// null counts as false, but a value of another type is an error. "ok" has to be present even
// though its value changes nothing.
TEST_F(TeamSyncClientTest, ForgotPasswordIsTrueOnlyWhenTheServerSentTheMail)
{
    const struct {
        QByteArray reply;
        std::optional<bool> sent;  // none: decoding error
    } rows[] = {
        { R"({"ok":true,"emailSent":true})", true },
        { R"({"ok":true})", false },
        { R"({"ok":true,"emailSent":null})", false },
        { R"({"ok":false,"emailSent":true})", true },
        { R"({"emailSent":true})", std::nullopt },
        { R"({"ok":true,"emailSent":"yes"})", std::nullopt },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reply.toStdString());
        server.enqueue(ScriptedHttpResponse::json(200, row.reply));
        if (row.sent)
            EXPECT_EQ(TeamSyncClient::forgotPassword(server.url(), "a@x"), *row.sent);
        else
            EXPECT_THROW(TeamSyncClient::forgotPassword(server.url(), "a@x"), JsonDecodingError);
    }
}

TEST_F(TeamSyncClientTest, InvitesAreReadWholeOrNotAtAll)
{
    server.enqueue(ScriptedHttpResponse::json(200, inviteReply));
    const TeamInvite invite
        = TeamSyncClient::createInvite(session(), "bo@example.com", "Bo", TeamRole::member, {});
    EXPECT_EQ(invite.code, QStringLiteral("C0DE"));
    // A key that is absent gives an unset optional, not an empty link.
    EXPECT_EQ(invite.deepLink, std::nullopt);

    // The two invites carry different optional keys, so both presence and absence are read within
    // one list.
    server.enqueue(ScriptedHttpResponse::json(200, R"({"invites":[
        {"code":"A","email":"a@x","name":"A","role":"admin","deskIDs":["d1","d2"],"deepLink":"fennowick://join?code=A"},
        {"code":"B","email":"b@x","name":"B","role":"member","deskIDs":[],"createdAt":1.5,"emailSent":false}]})"));
    const QList<TeamInvite> invites = TeamSyncClient::listInvites(session());
    ASSERT_EQ(invites.size(), 2);
    EXPECT_EQ(invites[0].deskIDs, (QList<QString> { "d1", "d2" }));
    // The time is kept as the plain number from the reply, not converted to a date.
    EXPECT_EQ(invites[1].createdAt, 1.5);

    // A reply without "invites" is an error and not an empty list. One invite with an unknown role
    // fails the whole call, so the caller does not get a shortened list.
    for (const QByteArray& reply : { QByteArray("{}"),
             QByteArray(
                 R"({"invites":[{"code":"A","email":"a","name":"A","role":"owner","deskIDs":[]}]})") }) {
        SCOPED_TRACE(reply.toStdString());
        server.enqueue(ScriptedHttpResponse::json(200, reply));
        EXPECT_THROW(TeamSyncClient::listInvites(session()), JsonDecodingError);
    }
}

// Success is decided by the HTTP status. The body merely has to be an object with a boolean "ok",
// so {"ok":false} passes while the number 1 and the text "true" do not.
TEST_F(TeamSyncClientTest, OkRepliesNeedABooleanButItsValueDoesNotCount)
{
    const struct {
        QByteArray reply;
        bool succeeds;
    } rows[] = {
        { R"({"ok":true,"updated":3})", true },
        { R"({"ok":false})", true },
        { R"({})", false },
        { R"({"ok":"true"})", false },
        { R"({"ok":1})", false },
        { "", false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reply.toStdString());
        // Two replies, because each row makes two calls, one PATCH and one DELETE. With a single
        // one the second call would find nothing queued for it.
        server.enqueue(ScriptedHttpResponse::json(row.reply.isEmpty() ? 204 : 200, row.reply));
        server.enqueue(ScriptedHttpResponse::json(row.reply.isEmpty() ? 204 : 200, row.reply));
        if (row.succeeds) {
            EXPECT_NO_THROW(TeamSyncClient::updateMemberRole(session(), "m1", TeamRole::member));
            EXPECT_NO_THROW(TeamSyncClient::deleteRule(session(), "rule_1"));
        } else {
            EXPECT_THROW(
                TeamSyncClient::updateMemberRole(session(), "m1", TeamRole::member), JsonDecodingError);
            EXPECT_THROW(TeamSyncClient::deleteRule(session(), "rule_1"), JsonDecodingError);
        }
    }

    // With a failing status the body needs no "ok"; its "error" text becomes the message.
    server.enqueue(ScriptedHttpResponse::json(404, R"({"error":"Member not found."})"));
    try {
        TeamSyncClient::removeMember(session(), "m9");
        FAIL() << "expected a server error";
    } catch (const TeamSyncError& error) {
        EXPECT_EQ(error.status(), 404);
        EXPECT_EQ(error.userMessage(), QStringLiteral("Member not found."));
    }
}

// The reply has the other lists and lacks "accounts". Reading that as an empty list would make an
// incomplete snapshot look like a team without accounts.
TEST_F(TeamSyncClientTest, SnapshotLackingAListFails)
{
    server.enqueue(ScriptedHttpResponse::json(200, R"({"members":[],"desks":[],"workspaces":[],"trays":[],
        "signatures":[],"routingRules":[],"workflows":[]})"));
    EXPECT_THROW(TeamSyncClient::fetchSync(session()), JsonDecodingError);
}

}  // namespace
}  // namespace kaplo
