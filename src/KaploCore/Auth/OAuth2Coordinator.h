#pragma once

#include "Auth/OAuth2Provider.h"
#include "Models/MailModels.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>
#include <variant>

namespace kaplo {

class SecretStoring;

// Where one provider's sign-in goes.
struct OAuth2Endpoints {
    QUrl authorizeEndpoint;
    QUrl tokenEndpoint;

    bool operator==(const OAuth2Endpoints&) const = default;
};

// How long the callback listener keeps a connection that has not yet sent its request, and how many
// it keeps open at once.
struct LoopbackConnectionLimits {
    // A browser sends its request as soon as it has connected.
    std::chrono::milliseconds timeout = std::chrono::seconds(5);
    int maximumOpen = 8;
};

// The one-shot HTTP listener on 127.0.0.1 that receives the browser's redirect after the user signed
// in. It lives on the thread that signs in and serves that thread's events only while waitForCode()
// runs. The first request to the redirect path decides the sign-in; requests to other paths (the
// browser's favicon, a stray tab) and error redirects that do not carry this sign-in's state get a 404
// and the listener keeps waiting.
//
// Any local process can connect, so a flood of idle connections must not keep the browser's out: each
// connection is dropped after a short time, and beyond a few open ones the oldest makes room.
class LoopbackCallbackServer final : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maximumRequestHeadBytes = 16384;
    static inline const QString redirectPath = QStringLiteral("/oauth/callback");

    // What one request head means for the sign-in.
    struct Verdict {
        enum class Kind {
            notTheCallback,
            code,
            denied,
        };
        Kind kind = Kind::notTheCallback;
        // The authorization code, or the reason for the denial.
        QString value;

        bool operator==(const Verdict&) const = default;
    };

    // Reads one request head (the request line and the header lines, as the browser sent them).
    // Pure, and total over any bytes.
    [[nodiscard]] static Verdict judgeRequest(const QByteArray& head, const QString& expectedState);

    explicit LoopbackCallbackServer(
        QString expectedState, LoopbackConnectionLimits limits = {}, QObject* parent = nullptr);

    // Starts listening on 127.0.0.1 and a port the system chooses, and returns that port.
    // Throws OAuth2Error::listenerFailed.
    quint16 start();
    // Serves the listener until a request decides the sign-in or `timeout` has passed (measured on a
    // clock that keeps running while the computer sleeps), then stops it. Returns the authorization
    // code; throws OAuth2Error::authorizationDenied, timedOut, or cancelled once `stop` is requested
    // (from any thread).
    QString waitForCode(std::chrono::milliseconds timeout, const std::stop_token& stop = {});
    void stop();
    [[nodiscard]] bool isListening() const { return listener_.isListening(); }

Q_SIGNALS:
    void finished();

private:
    using Outcome = std::variant<QString, OAuth2Error>;

    void acceptConnections();
    void admit(QTcpSocket* socket);
    void dropOldestConnection();
    void resumeAfterAcceptFailure();
    void answer(QTcpSocket* socket, const Verdict& verdict);
    void finish(Outcome outcome);

    const QString expectedState_;
    const LoopbackConnectionLimits limits_;
    QTcpServer listener_;
    // Open connections, oldest first.
    QList<QPointer<QTcpSocket>> connections_;
    std::optional<Outcome> result_;
};

// OAuth 2.0 sign-in and token renewal for the two providers. Every call blocks the calling thread (a
// worker thread in the app), serving that thread's Qt events while it waits; the coordinator keeps no
// state between calls, so calls may run at the same time on different threads.
class OAuth2Coordinator {
public:
    struct Settings {
        // The providers' published endpoints, unless a test points them elsewhere.
        std::function<OAuth2Endpoints(OAuth2Provider)> endpoints = &OAuth2Coordinator::publishedEndpoints;
        std::chrono::milliseconds redirectTimeout = std::chrono::seconds(180);
        // The longest silence within a token request, and the time the whole request may take.
        std::chrono::milliseconds tokenRequestTimeout = std::chrono::seconds(60);
        std::chrono::milliseconds tokenRequestDeadline = std::chrono::minutes(2);
    };

    // Opens the authorization address in the user's browser.
    using OpenURL = std::function<void(const QUrl&)>;

    [[nodiscard]] static OAuth2Endpoints publishedEndpoints(OAuth2Provider provider);

    OAuth2Coordinator() = default;
    explicit OAuth2Coordinator(Settings settings);

    // Signs the user in through the system browser (authorization code with PKCE S256 and a loopback
    // redirect) and exchanges the code for tokens. Throws OAuth2Error or HttpTransportError.
    // A stop requested on `stop` cancels the wait for the browser.
    [[nodiscard]] OAuthTokenBundle authorizeInBrowser(OAuth2Provider provider, const QString& clientID,
        const std::optional<QString>& loginHint, const OpenURL& openURL,
        const std::stop_token& stop = {}) const;

    // The secret for the account's next sign-in: its stored password, or its access token, renewed and
    // saved back first when 90 seconds or less of its life remain. Throws SyncError, OAuth2Error,
    // HttpTransportError or the store's KeychainError.
    [[nodiscard]] QString validAccessToken(const IMAPAccount& account, SecretStoring& secrets) const;

private:
    using FormFields = QList<std::pair<QString, QString>>;

    [[nodiscard]] OAuthTokenBundle performTokenRequest(
        const QUrl& endpoint, const QString& clientID, const FormFields& fields) const;

    Settings settings_;
};

}  // namespace kaplo
