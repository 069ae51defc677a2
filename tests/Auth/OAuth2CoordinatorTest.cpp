#include "Auth/OAuth2Coordinator.h"

#include "Models/SyncError.h"
#include "Networking/HttpTransportError.h"
#include "Storage/KeychainStore.h"
#include "support/BrowserStandIn.h"
#include "support/LocalHttpServer.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <thread>

namespace kaplo {
namespace {

using namespace std::chrono_literals;
using test::LocalHttpServer;
using test::ScriptedHttpResponse;

const QByteArray successPage = QByteArrayLiteral("<h2>Fennowick Signed In</h2>");

// Reads a form body the way a token endpoint does, "+" standing for a space: a value that reached the
// server changed shows up here changed.
QHash<QString, QString> formFields(const QByteArray& body)
{
    QHash<QString, QString> fields;
    for (QByteArray pair : body.split('&')) {
        pair.replace('+', ' ');
        const qsizetype equals = pair.indexOf('=');
        fields.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(equals))),
            QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(equals + 1))));
    }
    return fields;
}

QStringList formFieldNames(const QByteArray& body)
{
    QStringList names;
    for (const QByteArray& pair : body.split('&'))
        names.append(QString::fromUtf8(pair.left(pair.indexOf('='))));
    return names;
}

bool isBase64URLOf43(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    return pattern.match(text).hasMatch();
}

QString expectedChallenge(const QString& verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

OAuth2Coordinator coordinatorFor(const LocalHttpServer& server)
{
    OAuth2Coordinator::Settings settings;
    const QString base = server.url();
    settings.endpoints = [base](OAuth2Provider provider) {
        return OAuth2Endpoints { authorizeEndpoint(provider),
            QUrl(base + "/" + toString(provider) + "/token") };
    };
    settings.redirectTimeout = 10s;
    settings.tokenRequestTimeout = 10s;
    return OAuth2Coordinator(settings);
}

IMAPAccount accountSigningInWith(MailAuthMethod method)
{
    IMAPAccount account;
    account.id = QUuid::createUuid();
    account.emailAddress = QStringLiteral("ada@example.com");
    account.authMethod = method;
    return account;
}

void expectFailure(const std::function<void()>& call, const QString& expectedMessage)
{
    try {
        call();
        ADD_FAILURE() << "expected the failure " << expectedMessage.toStdString();
    } catch (const MailError& error) {
        EXPECT_EQ(error.userMessage(), expectedMessage);
    }
}

TEST(OAuth2CoordinatorTest, SignsInThroughTheBrowserAndExchangesTheCode)
{
    struct Row {
        const char* name;
        OAuth2Provider provider;
        std::optional<QString> loginHint;
        QStringList expectedItems;
    };
    const QStringList common { "client_id", "redirect_uri", "response_type", "scope", "code_challenge",
        "code_challenge_method", "state" };
    const Row rows[] = {
        { "google-with-plus-address-hint", OAuth2Provider::google, QStringLiteral("ada+mail@example.com"),
            common + QStringList { "access_type", "prompt", "login_hint" } },
        { "microsoft-with-empty-hint", OAuth2Provider::microsoft, QString(),
            common + QStringList { "prompt" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LocalHttpServer tokenEndpoint;
        tokenEndpoint.enqueue(ScriptedHttpResponse::json(200,
            R"({"access_token":"ya29.new","refresh_token":"1//refresh","expires_in":3599,"token_type":"Bearer"})"));

        QUrl authorization;
        std::unique_ptr<test::BrowserStandIn> browser;
        const auto openURL = [&](const QUrl& url) {
            authorization = url;
            const QUrlQuery query(url);
            const QUrl redirect(query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
            const QByteArray target = redirect.path().toUtf8() + "?state="
                + query.queryItemValue("state", QUrl::FullyDecoded).toLatin1() + "&code=4%2F0AbC%2B%3D%26x";
            browser = std::make_unique<test::BrowserStandIn>(redirect.port(),
                QList<QByteArray> { "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" });
        };
        const OAuthTokenBundle bundle
            = coordinatorFor(tokenEndpoint)
                  .authorizeInBrowser(row.provider, " client.apps\n", row.loginHint, openURL);

        ASSERT_TRUE(browser);
        EXPECT_TRUE(browser->waitForReply().contains(successPage));
        EXPECT_EQ(authorization.adjusted(QUrl::RemoveQuery), authorizeEndpoint(row.provider));

        const QUrlQuery query(authorization);
        QStringList names;
        QHash<QString, QString> items;
        for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
            names.append(name);
            items.insert(name, value);
        }
        EXPECT_EQ(names, row.expectedItems);
        EXPECT_EQ(items["client_id"], "client.apps");
        EXPECT_TRUE(QRegularExpression("^http://127\\.0\\.0\\.1:\\d+/oauth/callback$")
                        .match(items["redirect_uri"])
                        .hasMatch());
        EXPECT_EQ(items["response_type"], "code");
        EXPECT_EQ(items["scope"], scope(row.provider));
        EXPECT_EQ(items["code_challenge_method"], "S256");
        EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(items["state"]).hasMatch());
        if (row.provider == OAuth2Provider::google) {
            EXPECT_EQ(items["access_type"], "offline");
            EXPECT_EQ(items["prompt"], "consent");
            // A "+" left bare in the query would reach the provider as a space.
            EXPECT_EQ(
                formFields(authorization.query(QUrl::FullyEncoded).toUtf8())["login_hint"], *row.loginHint);
        } else {
            EXPECT_EQ(items["prompt"], "select_account");
        }

        ASSERT_EQ(tokenEndpoint.requests().size(), 1);
        const test::RecordedHttpRequest exchange = tokenEndpoint.lastRequest();
        EXPECT_EQ(exchange.method, "POST");
        EXPECT_EQ(exchange.target, "/" + toString(row.provider).toUtf8() + "/token");
        EXPECT_EQ(exchange.header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_FALSE(exchange.hasHeader("Authorization"));
        const QHash<QString, QString> form = formFields(exchange.body);
        EXPECT_EQ(form.size(), 5);
        EXPECT_EQ(form["client_id"], "client.apps");
        EXPECT_EQ(form["code"], "4/0AbC+=&x");
        EXPECT_EQ(form["redirect_uri"], items["redirect_uri"]);
        EXPECT_EQ(form["grant_type"], "authorization_code");
        EXPECT_TRUE(isBase64URLOf43(form["code_verifier"]));
        EXPECT_TRUE(isBase64URLOf43(items["code_challenge"]));
        EXPECT_EQ(items["code_challenge"], expectedChallenge(form["code_verifier"]));

        EXPECT_EQ(bundle.accessToken, "ya29.new");
        EXPECT_EQ(bundle.refreshToken, "1//refresh");
        EXPECT_EQ(bundle.clientID, "client.apps");
        EXPECT_NEAR(QDateTime::currentDateTimeUtc().secsTo(bundle.expiresAt), 3599, 5);
    }
}

TEST(OAuth2CoordinatorTest, BlankClientIDOpensNothing)
{
    LocalHttpServer tokenEndpoint;
    bool opened = false;
    expectFailure(
        [&] {
            (void)coordinatorFor(tokenEndpoint)
                .authorizeInBrowser(
                    OAuth2Provider::microsoft, " \n\t", std::nullopt, [&](const QUrl&) { opened = true; });
        },
        QStringLiteral("Enter your Microsoft 365 / Outlook OAuth2 Client ID in Settings → Accounts / OAuth2 "
                       "before signing in."));
    EXPECT_FALSE(opened);
}

TEST(OAuth2CoordinatorTest, PasswordAccountsSignInWithTheStoredPassword)
{
    LocalHttpServer tokenEndpoint;
    const OAuth2Coordinator coordinator = coordinatorFor(tokenEndpoint);
    InMemorySecretStore secrets;
    const IMAPAccount account = accountSigningInWith(MailAuthMethod::password);
    const QString missing = QStringLiteral("No saved password found in the keyring for ada@example.com.");

    expectFailure([&] { (void)coordinator.validAccessToken(account, secrets); }, missing);
    secrets.savePassword(QString(), account);
    expectFailure([&] { (void)coordinator.validAccessToken(account, secrets); }, missing);
    secrets.savePassword(QStringLiteral(" pass word "), account);
    EXPECT_EQ(coordinator.validAccessToken(account, secrets), " pass word ");
}

class TokenRefreshTest : public ::testing::Test {
protected:
    OAuthTokenBundle storeBundleExpiringIn(std::chrono::seconds lifetime, std::optional<QString> refreshToken)
    {
        const OAuthTokenBundle bundle { QStringLiteral("ya29.stored"), std::move(refreshToken),
            QDateTime::currentDateTimeUtc().addSecs(lifetime.count()), QStringLiteral("client.apps") };
        secrets.saveOAuthTokens(bundle, account);
        return bundle;
    }

    LocalHttpServer tokenEndpoint;
    OAuth2Coordinator coordinator = coordinatorFor(tokenEndpoint);
    InMemorySecretStore secrets;
    IMAPAccount account = accountSigningInWith(MailAuthMethod::googleOAuth2);
    const QString sessionExpired
        = QStringLiteral("OAuth2 session expired for ada@example.com. Please sign in again.");
};

TEST_F(TokenRefreshTest, StoredTokenIsUsedWhileMoreThanNinetySecondsRemain)
{
    storeBundleExpiringIn(91s, QStringLiteral("1//refresh"));
    EXPECT_EQ(coordinator.validAccessToken(account, secrets), "ya29.stored");
    EXPECT_TRUE(tokenEndpoint.requests().isEmpty());

    storeBundleExpiringIn(90s, QStringLiteral("1//refresh"));
    tokenEndpoint.enqueue(ScriptedHttpResponse::json(200, R"({"access_token":"ya29.renewed"})"));
    EXPECT_EQ(coordinator.validAccessToken(account, secrets), "ya29.renewed");
    EXPECT_EQ(tokenEndpoint.requests().size(), 1);
}

TEST_F(TokenRefreshTest, MissingBundleOrRefreshTokenAsksToSignInAgain)
{
    expectFailure([&] { (void)coordinator.validAccessToken(account, secrets); }, sessionExpired);
    for (const std::optional<QString>& refreshToken :
        { std::optional<QString>(), std::optional<QString>(QString()) }) {
        storeBundleExpiringIn(-10s, refreshToken);
        expectFailure([&] { (void)coordinator.validAccessToken(account, secrets); }, sessionExpired);
    }
    EXPECT_TRUE(tokenEndpoint.requests().isEmpty());
}

TEST_F(TokenRefreshTest, RenewedBundleIsSavedAndReturned)
{
    struct Row {
        const char* name;
        MailAuthMethod method;
        QByteArray reply;
        QString expectedRefreshToken;
        int expectedLifetime;
    };
    const Row rows[] = {
        { "reply-without-refresh-token-keeps-the-old-one", MailAuthMethod::googleOAuth2,
            R"({"access_token":"ya29.renewed","expires_in":3599,"scope":"email"})", "1//old+/=", 3599 },
        { "reply-with-refresh-token-replaces-it", MailAuthMethod::microsoftOAuth2,
            R"({"access_token":"ya29.renewed","refresh_token":"M.R3_new"})", "M.R3_new", 3600 },
        { "lifetime-as-numeric-string", MailAuthMethod::googleOAuth2,
            R"({"access_token":"ya29.renewed","expires_in":"1800","refresh_token":null})",
            "1//old+/=", 1800 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        account.authMethod = row.method;
        storeBundleExpiringIn(30s, QStringLiteral("1//old+/="));
        tokenEndpoint.enqueue(ScriptedHttpResponse::json(200, row.reply));

        EXPECT_EQ(coordinator.validAccessToken(account, secrets), "ya29.renewed");

        const test::RecordedHttpRequest refresh = tokenEndpoint.lastRequest();
        EXPECT_EQ(refresh.target, "/" + toString(*oauthProvider(row.method)).toUtf8() + "/token");
        EXPECT_EQ(formFieldNames(refresh.body).size(), 3);
        const QHash<QString, QString> form = formFields(refresh.body);
        EXPECT_EQ(form["client_id"], "client.apps");
        EXPECT_EQ(form["refresh_token"], "1//old+/=");
        EXPECT_EQ(form["grant_type"], "refresh_token");

        const std::optional<OAuthTokenBundle> saved = secrets.loadOAuthTokens(account.id);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->accessToken, "ya29.renewed");
        EXPECT_EQ(saved->refreshToken, row.expectedRefreshToken);
        EXPECT_EQ(saved->clientID, "client.apps");
        EXPECT_NEAR(QDateTime::currentDateTimeUtc().secsTo(saved->expiresAt), row.expectedLifetime, 5);
    }
}

TEST_F(TokenRefreshTest, TokenWithoutLifetimeLeftIsRenewedOnEveryCall)
{
    storeBundleExpiringIn(0s, QStringLiteral("1//refresh"));
    tokenEndpoint.setDefaultResponse(
        ScriptedHttpResponse::json(200, R"({"access_token":"short","expires_in":0})"));
    EXPECT_EQ(coordinator.validAccessToken(account, secrets), "short");
    // The sync service asks from its worker threads.
    QString fromWorker;
    std::thread([&] { fromWorker = coordinator.validAccessToken(account, secrets); }).join();
    EXPECT_EQ(fromWorker, "short");
    EXPECT_EQ(tokenEndpoint.requests().size(), 2);
}

// The user sees the provider's error fields or the status, never a reply body: a failing reply may
// still carry tokens.
TEST_F(TokenRefreshTest, FailedRefreshKeepsTheStoredBundle)
{
    struct Row {
        const char* name;
        int status;
        QByteArray body;
        QString expectedReason;
    };
    const QString noToken = QStringLiteral(
        "HTTP status %1 from the token endpoint, without an access token or an error description.");
    const Row rows[] = {
        { "revoked-grant", 400,
            R"({"error":"invalid_grant","error_description":"Token has been expired or revoked."})",
            "Token has been expired or revoked." },
        { "error-code-only", 401, R"({"error":"invalid_client"})", "invalid_client" },
        { "success-status-without-access-token", 200,
            R"({"error":"temporarily_unavailable","token_type":"Bearer"})", "temporarily_unavailable" },
        { "html-error-page", 502, "<html><body>Bad gateway</body></html>", noToken.arg(502) },
        { "tokens-in-a-failing-reply", 500,
            R"({"access_token":"leaked-access","refresh_token":"leaked-refresh"})", noToken.arg(500) },
        { "undecodable-success", 200, R"({"access_token":"leaked-access","expires_in":"soon"})",
            noToken.arg(200) },
        { "lifetime-not-a-number", 200, R"({"access_token":"leaked-access","expires_in":"nan"})",
            noToken.arg(200) },
        { "error-of-wrong-type", 400, R"({"error":42,"access_token":"leaked-access"})", noToken.arg(400) },
        { "empty-body", 503, "", noToken.arg(503) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const OAuthTokenBundle stored = storeBundleExpiringIn(10s, QStringLiteral("1//refresh"));
        tokenEndpoint.enqueue(ScriptedHttpResponse::json(row.status, row.body));
        expectFailure([&] { (void)coordinator.validAccessToken(account, secrets); },
            QStringLiteral("Token exchange failed: ") + row.expectedReason);
        EXPECT_EQ(secrets.loadOAuthTokens(account.id), stored);
    }
}

// The form carries the refresh token (or the authorization code): a redirect must not hand it to
// another origin.
TEST_F(TokenRefreshTest, ARedirectToAnotherOriginSendsNothingThere)
{
    const OAuthTokenBundle stored = storeBundleExpiringIn(10s, QStringLiteral("1//refresh"));
    LocalHttpServer elsewhere;
    elsewhere.setDefaultResponse(ScriptedHttpResponse::json(200, R"({"access_token":"ya29.stolen"})"));
    tokenEndpoint.enqueue({ 307, {}, { { "Location", (elsewhere.url() + "/token").toUtf8() } } });
    EXPECT_THROW((void)coordinator.validAccessToken(account, secrets), HttpTransportError);
    EXPECT_TRUE(elsewhere.requests().isEmpty());
    EXPECT_EQ(secrets.loadOAuthTokens(account.id), stored);
}

TEST_F(TokenRefreshTest, TransportFailuresReachTheCallerAsSuch)
{
    storeBundleExpiringIn(10s, QStringLiteral("1//refresh"));

    QTcpServer closedPort;
    ASSERT_TRUE(closedPort.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closedPort.serverPort();
    closedPort.close();
    OAuth2Coordinator::Settings unreachable;
    unreachable.endpoints = [port](OAuth2Provider provider) {
        return OAuth2Endpoints { authorizeEndpoint(provider),
            QUrl(QStringLiteral("http://127.0.0.1:%1/token").arg(port)) };
    };
    EXPECT_THROW((void)OAuth2Coordinator(unreachable).validAccessToken(account, secrets), HttpTransportError);

    // A reply whose head arrives and whose body never does runs into the request's time-out.
    OAuth2Coordinator::Settings impatient;
    impatient.endpoints = [base = tokenEndpoint.url()](OAuth2Provider provider) {
        return OAuth2Endpoints { authorizeEndpoint(provider), QUrl(base + "/token") };
    };
    impatient.tokenRequestTimeout = 300ms;
    tokenEndpoint.enqueue(ScriptedHttpResponse::eventStream(200));
    try {
        (void)OAuth2Coordinator(impatient).validAccessToken(account, secrets);
        ADD_FAILURE() << "a stalled reply did not time out";
    } catch (const HttpTransportError& error) {
        EXPECT_EQ(error.code(), HttpTransportError::Code::timedOut);
    }
}

}  // namespace
}  // namespace kaplo
