#include "Auth/OAuth2Coordinator.h"

#include "Models/Logging.h"
#include "Models/SyncError.h"
#include "Networking/HttpExchange.h"
#include "Storage/KeychainStore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <memory>

namespace kaplo {
namespace {

using namespace std::chrono_literals;

// An access token is used as stored only while more than this much of its life remains.
constexpr auto refreshMargin = 90s;
constexpr double defaultLifetimeSeconds = 3600;
// A lifetime beyond this is treated as this, so that no provider's number can overflow a time point.
constexpr double longestLifetimeSeconds = 10.0 * 366 * 24 * 3600;

const QByteArray successPage = QByteArrayLiteral(
    "<!DOCTYPE html><html><body style=\"font-family:-apple-system,sans-serif;text-align:center;"
    "padding:60px;background:#f8fafc;color:#0f172a;\">\n<h2>Fennowick Signed In</h2><p>You can close "
    "this browser tab and return to Fennowick.</p>\n</body></html>");
const QByteArray failurePage = QByteArrayLiteral(
    "<!DOCTYPE html><html><body style=\"font-family:-apple-system,sans-serif;text-align:center;"
    "padding:60px;background:#f8fafc;color:#991b1b;\">\n<h2>Sign-in Incomplete</h2><p>Please return to "
    "Fennowick and try again.</p>\n</body></html>");
const QByteArray pageHead = QByteArrayLiteral(
    "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n\r\n");
const QByteArray notFoundReply = QByteArrayLiteral(
    "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 10\r\n"
    "Connection: close\r\n\r\nNot Found\n");

// The sign-in time-out runs on the boot-time clock so that a suspended laptop does not stretch it.
std::chrono::nanoseconds bootTimeNow()
{
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

bool requestHeadComplete(const QByteArray& received)
{
    return received.contains("\r\n\r\n")
        || received.size() >= LoopbackCallbackServer::maximumRequestHeadBytes;
}

// The query's name=value items, percent-decoded; an item without "=" is dropped, and the first of
// repeated names counts.
QHash<QString, QString> queryItemsWithValues(const QByteArray& query)
{
    QHash<QString, QString> items;
    for (const QByteArray& item : query.split('&')) {
        const qsizetype equals = item.indexOf('=');
        if (equals < 0)
            continue;
        const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(item.left(equals)));
        if (!items.contains(name))
            items.insert(name, QString::fromUtf8(QByteArray::fromPercentEncoding(item.mid(equals + 1))));
    }
    return items;
}

QString base64URL(const QByteArray& bytes)
{
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString generateCodeVerifier()
{
    std::array<quint32, 8> random {};
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    return base64URL(QByteArray(reinterpret_cast<const char*>(random.data()), sizeof(random)));
}

QString generateCodeChallenge(const QString& verifier)
{
    return base64URL(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

QString generateState()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().remove(QLatin1Char('-'));
}

// Every name and value is escaped but for the unreserved characters, so that "+", "/", "=", "&" and
// "%" in a value reach the server unchanged.
QByteArray percentEncodedForm(const QList<std::pair<QString, QString>>& fields)
{
    QByteArrayList pairs;
    for (const auto& [name, value] : fields)
        pairs.append(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    return pairs.join('&');
}

QUrl authorizationURL(const QUrl& endpoint, const QList<std::pair<QString, QString>>& items)
{
    QUrl url = endpoint;
    url.setQuery(QString::fromLatin1(percentEncodedForm(items)), QUrl::StrictMode);
    return url;
}

// The fields of a token endpoint's JSON reply; each may be absent.
struct TokenReply {
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;
    std::optional<double> expiresIn;
    std::optional<QString> error;
    std::optional<QString> errorDescription;
};

struct UndecodableReply { };

std::optional<QString> optionalText(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw UndecodableReply {};
    return value.toString();
}

// Some token endpoints send the lifetime as a numeric string; that is read as the number. The text
// "nan" reads as a number too, but no time point can be made from it.
std::optional<double> optionalSeconds(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (value.isDouble())
        return value.toDouble();
    bool numeric = false;
    const double seconds = value.toString().trimmed().toDouble(&numeric);
    if (!value.isString() || !numeric || std::isnan(seconds))
        throw UndecodableReply {};
    return seconds;
}

std::optional<TokenReply> decodeTokenReply(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    try {
        return TokenReply {
            optionalText(object, QStringLiteral("access_token")),
            optionalText(object, QStringLiteral("refresh_token")),
            optionalSeconds(object, QStringLiteral("expires_in")),
            optionalText(object, QStringLiteral("error")),
            optionalText(object, QStringLiteral("error_description")),
        };
    } catch (const UndecodableReply&) {
        return std::nullopt;
    }
}

// What the user is told when a reply brings no access token. The body itself is never shown: a
// failing reply may still carry tokens.
QString tokenFailureText(const std::optional<TokenReply>& reply, int status)
{
    if (reply && reply->errorDescription)
        return *reply->errorDescription;
    if (reply && reply->error)
        return *reply->error;
    return QStringLiteral("HTTP status %1 from the token endpoint, without an access token or an error "
                          "description.")
        .arg(status);
}

QDateTime expiryAfter(const QDateTime& arrival, std::optional<double> expiresIn)
{
    const double seconds = std::clamp(
        expiresIn.value_or(defaultLifetimeSeconds), -longestLifetimeSeconds, longestLifetimeSeconds);
    return arrival.addMSecs(static_cast<qint64>(seconds * 1000));
}

}  // namespace

LoopbackCallbackServer::Verdict LoopbackCallbackServer::judgeRequest(
    const QByteArray& head, const QString& expectedState)
{
    const QString text = QString::fromUtf8(head);
    const qsizetype lineEnd = text.indexOf(QStringLiteral("\r\n"));
    const QString requestLine = lineEnd < 0 ? text : text.left(lineEnd);
    const QStringList pieces = requestLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString target = pieces.size() >= 2 ? pieces.at(1) : QStringLiteral("/");

    const QUrl url(QStringLiteral("http://127.0.0.1") + target, QUrl::StrictMode);
    if (!url.isValid() || url.path() != redirectPath)
        return { Verdict::Kind::notTheCallback, {} };

    const QHash<QString, QString> query = queryItemsWithValues(url.query(QUrl::FullyEncoded).toLatin1());
    const auto state = query.constFind(QStringLiteral("state"));
    const bool stateMatches = state != query.cend() && *state == expectedState;
    const auto error = query.constFind(QStringLiteral("error"));
    if (error != query.cend()) {
        // The provider returns the state with its error. Without it the request comes from someone
        // else, and its text must not reach the user as the provider's word.
        if (!stateMatches)
            return { Verdict::Kind::notTheCallback, {} };
        return { Verdict::Kind::denied, query.value(QStringLiteral("error_description"), *error) };
    }
    const auto code = query.constFind(QStringLiteral("code"));
    if (code != query.cend() && stateMatches)
        return { Verdict::Kind::code, *code };
    return { Verdict::Kind::denied,
        QCoreApplication::translate("kaplo::OAuth2Error", "State mismatch or missing code.") };
}

LoopbackCallbackServer::LoopbackCallbackServer(
    QString expectedState, LoopbackConnectionLimits limits, QObject* parent)
    : QObject(parent)
    , expectedState_(std::move(expectedState))
    , limits_(limits)
{
    connect(&listener_, &QTcpServer::newConnection, this, &LoopbackCallbackServer::acceptConnections);
    connect(&listener_, &QTcpServer::acceptError, this, &LoopbackCallbackServer::resumeAfterAcceptFailure);
}

quint16 LoopbackCallbackServer::start()
{
    if (!listener_.listen(QHostAddress::LocalHost, 0))
        throw OAuth2Error::listenerFailed(listener_.errorString());
    return listener_.serverPort();
}

void LoopbackCallbackServer::stop()
{
    listener_.close();
}

void LoopbackCallbackServer::acceptConnections()
{
    while (QTcpSocket* socket = listener_.nextPendingConnection())
        admit(socket);
}

void LoopbackCallbackServer::admit(QTcpSocket* socket)
{
    connections_.removeAll(nullptr);
    while (connections_.size() >= limits_.maximumOpen)
        dropOldestConnection();
    connections_.append(socket);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(limits_.timeout, socket, [socket] { socket->abort(); });
    // A request may arrive in several pieces: it is read up to the end of its head, within the cap.
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
        received->append(socket->read(maximumRequestHeadBytes - received->size()));
        if (!requestHeadComplete(*received))
            return;
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        answer(socket, judgeRequest(*received, expectedState_));
    });
}

void LoopbackCallbackServer::dropOldestConnection()
{
    const QPointer<QTcpSocket> oldest = connections_.takeFirst();
    if (oldest)
        oldest->abort();
}

// The listener pauses when accepting fails, typically because the process has run out of file
// descriptors. Closing the oldest connection frees one; with none to close, it tries again shortly.
void LoopbackCallbackServer::resumeAfterAcceptFailure()
{
    connections_.removeAll(nullptr);
    if (connections_.isEmpty()) {
        QTimer::singleShot(50ms, this, [this] {
            if (listener_.isListening())
                listener_.resumeAccepting();
        });
        return;
    }
    dropOldestConnection();
    listener_.resumeAccepting();
}

void LoopbackCallbackServer::answer(QTcpSocket* socket, const Verdict& verdict)
{
    switch (verdict.kind) {
    case Verdict::Kind::notTheCallback:
        socket->write(notFoundReply);
        break;
    case Verdict::Kind::code:
        socket->write(pageHead + successPage);
        break;
    case Verdict::Kind::denied:
        socket->write(pageHead + failurePage);
        break;
    }
    // The page must be out before the sign-in moves on and stops serving this thread's events.
    while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(1000)) { }
    socket->disconnectFromHost();

    switch (verdict.kind) {
    case Verdict::Kind::notTheCallback:
        return;
    case Verdict::Kind::code:
        finish(verdict.value);
        return;
    case Verdict::Kind::denied:
        finish(OAuth2Error::authorizationDenied(verdict.value));
        return;
    }
}

void LoopbackCallbackServer::finish(Outcome outcome)
{
    if (result_)
        return;
    result_ = std::move(outcome);
    stop();
    Q_EMIT finished();
}

QString LoopbackCallbackServer::waitForCode(std::chrono::milliseconds timeout, const std::stop_token& stop)
{
    if (!result_) {
        const auto deadline = bootTimeNow() + timeout;
        QEventLoop loop;
        QTimer tick;
        tick.setSingleShot(true);
        // The timer's own clock stops while the computer sleeps, so it checks the boot-time clock at
        // least once a second.
        const auto rearm = [&] {
            const auto remaining
                = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - bootTimeNow());
            if (remaining <= 0ms) {
                finish(OAuth2Error::timedOut());
                return;
            }
            tick.start(std::min<std::chrono::milliseconds>(remaining, 1s));
        };
        connect(&tick, &QTimer::timeout, &loop, rearm);
        connect(this, &LoopbackCallbackServer::finished, &loop, &QEventLoop::quit);
        // The stop may come from another thread: the cancellation is queued to the listener's own.
        const std::stop_callback cancelOnStop(stop, [this] {
            QMetaObject::invokeMethod(
                this, [this] { finish(OAuth2Error::cancelled()); }, Qt::QueuedConnection);
        });
        rearm();
        if (!result_)
            loop.exec();
    }
    if (const auto* failure = std::get_if<OAuth2Error>(&*result_))
        throw *failure;
    return std::get<QString>(*result_);
}

OAuth2Endpoints OAuth2Coordinator::publishedEndpoints(OAuth2Provider provider)
{
    return { authorizeEndpoint(provider), tokenEndpoint(provider) };
}

OAuth2Coordinator::OAuth2Coordinator(Settings settings)
    : settings_(std::move(settings))
{
}

OAuthTokenBundle OAuth2Coordinator::authorizeInBrowser(OAuth2Provider provider, const QString& clientID,
    const std::optional<QString>& loginHint, const OpenURL& openURL, const std::stop_token& stop) const
{
    const QString trimmedClientID = clientID.trimmed();
    if (trimmedClientID.isEmpty())
        throw OAuth2Error::missingClientID(provider);

    const QString verifier = generateCodeVerifier();
    const QString state = generateState();
    LoopbackCallbackServer server(state);
    const quint16 port = server.start();
    const QString redirectURI
        = QStringLiteral("http://127.0.0.1:%1").arg(port) + LoopbackCallbackServer::redirectPath;

    FormFields items {
        { QStringLiteral("client_id"), trimmedClientID },
        { QStringLiteral("redirect_uri"), redirectURI },
        { QStringLiteral("response_type"), QStringLiteral("code") },
        { QStringLiteral("scope"), scope(provider) },
        { QStringLiteral("code_challenge"), generateCodeChallenge(verifier) },
        { QStringLiteral("code_challenge_method"), QStringLiteral("S256") },
        { QStringLiteral("state"), state },
    };
    switch (provider) {
    case OAuth2Provider::google:
        items.append({ QStringLiteral("access_type"), QStringLiteral("offline") });
        items.append({ QStringLiteral("prompt"), QStringLiteral("consent") });
        break;
    case OAuth2Provider::microsoft:
        items.append({ QStringLiteral("prompt"), QStringLiteral("select_account") });
        break;
    }
    if (loginHint && !loginHint->isEmpty())
        items.append({ QStringLiteral("login_hint"), *loginHint });

    const OAuth2Endpoints endpoints = settings_.endpoints(provider);
    const QUrl url = authorizationURL(endpoints.authorizeEndpoint, items);
    if (!url.isValid()) {
        server.stop();
        throw OAuth2Error::listenerFailed(
            QCoreApplication::translate("kaplo::OAuth2Error", "Invalid authorization URL."));
    }
    openURL(url);
    const QString code = server.waitForCode(settings_.redirectTimeout, stop);

    return performTokenRequest(endpoints.tokenEndpoint, trimmedClientID,
        {
            { QStringLiteral("client_id"), trimmedClientID },
            { QStringLiteral("code"), code },
            { QStringLiteral("redirect_uri"), redirectURI },
            { QStringLiteral("grant_type"), QStringLiteral("authorization_code") },
            { QStringLiteral("code_verifier"), verifier },
        });
}

OAuthTokenBundle OAuth2Coordinator::performTokenRequest(
    const QUrl& endpoint, const QString& clientID, const FormFields& fields) const
{
    QNetworkRequest request(endpoint);
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(static_cast<int>(settings_.tokenRequestTimeout.count()));

    const HttpReply reply = exchangeHttp(
        [&](QNetworkAccessManager& network) { return network.post(request, percentEncodedForm(fields)); },
        { .deadline = settings_.tokenRequestDeadline });
    const QDateTime arrival = QDateTime::currentDateTimeUtc();
    const int status = reply.status.value_or(0);
    const std::optional<TokenReply> decoded = decodeTokenReply(reply.body);

    if (status >= 200 && status <= 299 && decoded && decoded->accessToken) {
        return OAuthTokenBundle {
            *decoded->accessToken,
            decoded->refreshToken,
            expiryAfter(arrival, decoded->expiresIn),
            clientID,
        };
    }
    qCWarning(logAuth) << "The token request to" << endpoint.host() << "failed with status" << status;
    throw OAuth2Error::tokenExchangeFailed(tokenFailureText(decoded, status));
}

QString OAuth2Coordinator::validAccessToken(const IMAPAccount& account, SecretStoring& secrets) const
{
    const std::optional<OAuth2Provider> provider = oauthProvider(account.authMethod);
    if (!provider) {
        const std::optional<QString> password = secrets.loadPassword(account.id);
        if (!password || password->isEmpty())
            throw SyncError::missingCredentials(account.emailAddress);
        return *password;
    }

    const std::optional<OAuthTokenBundle> stored = secrets.loadOAuthTokens(account.id);
    if (!stored)
        throw OAuth2Error::missingTokens(account.emailAddress);
    if (stored->expiresAt > QDateTime::currentDateTimeUtc().addSecs(refreshMargin.count()))
        return stored->accessToken;
    if (!stored->refreshToken || stored->refreshToken->isEmpty())
        throw OAuth2Error::missingTokens(account.emailAddress);

    OAuthTokenBundle renewed
        = performTokenRequest(settings_.endpoints(*provider).tokenEndpoint, stored->clientID,
            {
                { QStringLiteral("client_id"), stored->clientID },
                { QStringLiteral("refresh_token"), *stored->refreshToken },
                { QStringLiteral("grant_type"), QStringLiteral("refresh_token") },
            });
    if (!renewed.refreshToken)
        renewed.refreshToken = stored->refreshToken;
    secrets.saveOAuthTokens(renewed, account);
    qCDebug(logAuth) << "Renewed the access token of account" << account.id;
    return renewed.accessToken;
}

}  // namespace kaplo
