#include "support/ScriptedTransport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kaplo::test {

namespace {

struct Step {
    enum class Kind {
        clientBytes,
        serverBytes,
        clientUpgrade,
        serverCloses,
        serverSilent,
        serverQuiet,
        serverEmpty,
        refuse
    };
    Kind kind;
    QByteArray bytes;  // expected or delivered bytes; the host of clientUpgrade
    QString failure = {};  // clientUpgrade: the handshake fails with this detail
};

// The bytes as readable text, cut after 200 bytes so that a large step keeps a failure short.
QString printable(const QByteArray& bytes)
{
    constexpr qsizetype shown = 200;
    const QString text = QString::fromUtf8(bytes.left(shown).toPercentEncoding(" \"\\*()[]{}+:=/@<>.,-_"));
    return bytes.size() > shown ? text + QStringLiteral("... (%1 bytes)").arg(bytes.size()) : text;
}

QString describe(const Step& step)
{
    switch (step.kind) {
    case Step::Kind::clientBytes:
        return QStringLiteral("client sends ") + printable(step.bytes);
    case Step::Kind::serverBytes:
        return QStringLiteral("server sends ") + printable(step.bytes);
    case Step::Kind::clientUpgrade:
        return QStringLiteral("client upgrades to TLS for ") + QString::fromUtf8(step.bytes);
    case Step::Kind::serverCloses:
        return QStringLiteral("server closes");
    case Step::Kind::serverSilent:
        return QStringLiteral("server stays silent");
    case Step::Kind::serverQuiet:
        return QStringLiteral("server stays quiet until the client sends");
    case Step::Kind::serverEmpty:
        return QStringLiteral("server read returns nothing");
    case Step::Kind::refuse:
        return QStringLiteral("server refuses the connection");
    }
    return {};
}

Step parseLine(const QString& line)
{
    const QString body = line.mid(3);
    if (line.startsWith(QLatin1String("C: ")))
        return { Step::Kind::clientBytes, body.toUtf8() + "\r\n" };
    if (line.startsWith(QLatin1String("S: ")))
        return { Step::Kind::serverBytes, body.toUtf8() + "\r\n" };
    if (line.startsWith(QLatin1String("C! tls "))) {
        const QString upgrade = line.mid(7);
        const qsizetype refused = upgrade.indexOf(QLatin1String(" refused: "));
        if (refused < 0)
            return { Step::Kind::clientUpgrade, upgrade.toUtf8(), {} };
        return { Step::Kind::clientUpgrade, upgrade.left(refused).toUtf8(), upgrade.mid(refused + 10) };
    }
    if (line == QLatin1String("S! close"))
        return { Step::Kind::serverCloses, {} };
    if (line == QLatin1String("S! silence"))
        return { Step::Kind::serverSilent, {} };
    if (line == QLatin1String("S! quiet"))
        return { Step::Kind::serverQuiet, {} };
    if (line == QLatin1String("S! empty"))
        return { Step::Kind::serverEmpty, {} };
    if (line == QLatin1String("S! refuse"))
        return { Step::Kind::refuse, {} };
    ADD_FAILURE() << "transcript line not understood: " << line.toStdString();
    return { Step::Kind::serverEmpty, {} };
}

}  // namespace

struct ScriptedServer::State {
    QList<Step> steps;
    qsizetype position = 0;  // index of the current step
    qsizetype offset = 0;  // bytes of the current step already played
    qsizetype chunkSize = 0;  // 0: unlimited
    bool closedByServer = false;
    bool transportClosed = false;
    bool violated = false;  // a failure was reported already
    bool unplayedStepsAllowed = false;
    QList<double> connectTimeouts;
    QList<double> receiveTimeouts;
    QList<IMAPSecurityMode> requestedSecurity;

    const Step* current() const { return position < steps.size() ? &steps[position] : nullptr; }
    void advance()
    {
        ++position;
        offset = 0;
    }
    QString expected() const
    {
        return current() ? describe(*current()) : QStringLiteral("the end of the transcript");
    }
};

namespace {

class ScriptedTransport final : public SocketTransport {
public:
    explicit ScriptedTransport(std::shared_ptr<ScriptedServer::State> state)
        : state_(std::move(state))
    {
    }
    // Dropping a real transport closes its socket too.
    ~ScriptedTransport() override { close(); }

    void connect(double timeoutSeconds) override
    {
        state_->connectTimeouts.append(timeoutSeconds);
        state_->transportClosed = false;
        state_->closedByServer = false;
        const Step* step = state_->current();
        if (step && step->kind == Step::Kind::refuse) {
            state_->advance();
            throw SocketTransportError::connectionFailed(QStringLiteral("Connection refused"));
        }
        connected_ = true;
    }

    void send(const QByteArray& bytes) override
    {
        if (!connected_)
            throw SocketTransportError::notConnected();
        if (const Step* step = state_->current(); step && step->kind == Step::Kind::serverQuiet)
            state_->advance();
        for (qsizetype index = 0; index < bytes.size();) {
            const Step* step = state_->current();
            if (!step || step->kind != Step::Kind::clientBytes)
                fail("client sent " + bytes.mid(index) + " where the transcript has "
                    + state_->expected().toUtf8());
            const qsizetype count = std::min(step->bytes.size() - state_->offset, bytes.size() - index);
            if (bytes.mid(index, count) != step->bytes.mid(state_->offset, count))
                fail("client sent " + bytes.mid(index) + " where the transcript has "
                    + state_->expected().toUtf8() + " (from byte " + QByteArray::number(state_->offset)
                    + ")");
            index += count;
            state_->offset += count;
            if (state_->offset == step->bytes.size())
                state_->advance();
        }
    }

    QByteArray receive(qsizetype maxLength, double timeoutSeconds) override
    {
        if (!connected_)
            throw SocketTransportError::notConnected();
        state_->receiveTimeouts.append(timeoutSeconds);
        if (state_->closedByServer)
            throw SocketTransportError::connectionFailed(QStringLiteral("Connection closed by server"));
        const Step* step = state_->current();
        if (!step || step->kind == Step::Kind::clientBytes || step->kind == Step::Kind::clientUpgrade)
            fail("client waits for the server where the transcript has " + state_->expected().toUtf8());
        switch (step->kind) {
        case Step::Kind::serverCloses:
            state_->advance();
            state_->closedByServer = true;
            throw SocketTransportError::connectionFailed(QStringLiteral("Connection closed by server"));
        case Step::Kind::serverSilent:
            state_->advance();
            throw SocketTransportError::timedOut(QStringLiteral("waiting for server data"));
        case Step::Kind::serverQuiet:
            std::this_thread::sleep_for(std::chrono::duration<double>(timeoutSeconds));
            throw SocketTransportError::timedOut(QStringLiteral("waiting for server data"));
        case Step::Kind::serverEmpty:
            state_->advance();
            return {};
        default:
            return serverBytes(maxLength);
        }
    }

    void upgradeToTLS(const QString& host) override
    {
        if (!connected_)
            throw SocketTransportError::notConnected();
        const Step* step = state_->current();
        if (!step || step->kind != Step::Kind::clientUpgrade || step->bytes != host.toUtf8())
            fail("client upgrades to TLS for " + host.toUtf8() + " where the transcript has "
                + state_->expected().toUtf8());
        const QString failure = step->failure;
        state_->advance();
        if (!failure.isEmpty())
            throw SocketTransportError::tlsUpgradeFailed(failure);
    }

    void close() noexcept override
    {
        connected_ = false;
        state_->transportClosed = true;
    }

private:
    QByteArray serverBytes(qsizetype maxLength)
    {
        qsizetype limit = state_->chunkSize > 0 ? std::min(maxLength, state_->chunkSize) : maxLength;
        QByteArray bytes;
        while (limit > bytes.size()) {
            const Step* step = state_->current();
            if (!step || step->kind != Step::Kind::serverBytes)
                break;
            const QByteArray part = step->bytes.mid(state_->offset, limit - bytes.size());
            bytes += part;
            state_->offset += part.size();
            if (state_->offset == step->bytes.size())
                state_->advance();
        }
        return bytes;
    }

    [[noreturn]] void fail(const QByteArray& message)
    {
        state_->violated = true;
        ADD_FAILURE() << "scripted server: " << message.toStdString();
        throw SocketTransportError::connectionFailed(QStringLiteral("transcript violated"));
    }

    std::shared_ptr<ScriptedServer::State> state_;
    bool connected_ = false;
};

}  // namespace

ScriptedServer::ScriptedServer(const QStringList& transcript)
    : state_(std::make_shared<State>())
{
    for (const QString& line : transcript)
        state_->steps.append(parseLine(line));
}

// A step the client never came to is a fault as much as a step it played wrong: the client stopped
// early, or the transcript promises more than the test shows.
ScriptedServer::~ScriptedServer()
{
    if (!finished() && !state_->violated && !state_->unplayedStepsAllowed)
        ADD_FAILURE() << "scripted server: steps left unplayed, " << remainingSteps().toStdString();
}

ScriptedServer& ScriptedServer::clientSends(const QByteArray& bytes)
{
    state_->steps.append({ Step::Kind::clientBytes, bytes });
    return *this;
}

ScriptedServer& ScriptedServer::serverSends(const QByteArray& bytes)
{
    state_->steps.append({ Step::Kind::serverBytes, bytes });
    return *this;
}

void ScriptedServer::allowUnplayedSteps()
{
    state_->unplayedStepsAllowed = true;
}

void ScriptedServer::setChunkSize(qsizetype bytes)
{
    state_->chunkSize = bytes;
}

SocketTransportFactory ScriptedServer::factory()
{
    return [state = state_](
               const QString&, quint16, IMAPSecurityMode security) -> std::unique_ptr<SocketTransport> {
        state->requestedSecurity.append(security);
        return std::make_unique<ScriptedTransport>(state);
    };
}

std::unique_ptr<SocketTransport> ScriptedServer::makeTransport()
{
    return std::make_unique<ScriptedTransport>(state_);
}

bool ScriptedServer::finished() const
{
    return state_->position == state_->steps.size();
}

QString ScriptedServer::remainingSteps() const
{
    return finished() ? QString() : QStringLiteral("next step: ") + state_->expected();
}

QList<double> ScriptedServer::connectTimeouts() const
{
    return state_->connectTimeouts;
}

QList<double> ScriptedServer::receiveTimeouts() const
{
    return state_->receiveTimeouts;
}

bool ScriptedServer::transportClosed() const
{
    return state_->transportClosed;
}

QList<IMAPSecurityMode> ScriptedServer::requestedSecurity() const
{
    return state_->requestedSecurity;
}

}  // namespace kaplo::test
