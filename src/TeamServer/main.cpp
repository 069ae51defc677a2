// fennowick-team-server: the team server that Fennowick's team features speak to.

#include "DatabaseCopy.h"
#include "HttpFront.h"
#include "MailRelay.h"
#include "PostgresTeamStore.h"
#include "ServerLog.h"
#include "SqliteTeamStore.h"
#include "TeamCrypto.h"
#include "TeamService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

#include <boost/asio/signal_set.hpp>

#include <sys/resource.h>

#include <cstdio>

namespace {

using namespace kaplo::teamserver;
namespace net = boost::asio;

constexpr unsigned short defaultPort = 8470;

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString defaultDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/fennowick-team-server");
}

// The SQLite file a database address names (a path, or sqlite:PATH); none for a PostgreSQL address.
std::optional<QString> sqlitePath(const QString& address)
{
    if (isPostgresAddress(address))
        return std::nullopt;
    const QString path = address.startsWith(u"sqlite:") ? address.mid(7) : address;
    if (path.isEmpty())
        throw UsageError("an SQLite database needs the path of its file");
    return path;
}

// The store at a database address: a postgresql:// address, or an SQLite file.
std::unique_ptr<SqlTeamStore> openStore(const QString& address)
{
    if (const std::optional<QString> path = sqlitePath(address))
        return std::make_unique<SqliteTeamStore>(*path);
    return std::make_unique<PostgresTeamStore>(address);
}

// What the log and the first line may say of an address: never its password.
QString databaseName(const QString& address)
{
    return isPostgresAddress(address) ? addressWithoutPassword(address) : QDir::toNativeSeparators(address);
}

// Copies the SQLite database `from` into the empty database `to` and compares every row.
int copyDatabaseCommand(const QCommandLineParser& parser, QTextStream& out)
{
    const QString from = parser.value(QStringLiteral("from"));
    const QString to = parser.value(QStringLiteral("to"));
    if (from.isEmpty() || to.isEmpty())
        throw UsageError("copy-database needs --from SQLITE_FILE and --to DATABASE_ADDRESS");
    if (!QFile::exists(from))
        throw UsageError("there is no SQLite database at " + from.toStdString());
    const std::unique_ptr<SqlTeamStore> source = openStore(from);
    const std::unique_ptr<SqlTeamStore> target = openStore(to);
    const QList<CopiedTable> copied = copyDatabase(*source, *target);
    for (const CopiedTable& table : copied)
        out << table.name << ": " << table.rows << " rows copied and compared\n";
    out << "The copy in " << databaseName(to) << " holds every row of " << databaseName(from) << ".\n";
    return 0;
}

// The files in it are the server's user's alone, but a folder that others may list shows their names
// and sizes, and lets others read whatever is later put there without care.
void warnWhenOthersMayRead(const QString& folder)
{
    const QFileDevice::Permissions others
        = QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    if (QFile::permissions(folder) & others)
        LogLine("folder_open_to_others").text("folder", QDir::toNativeSeparators(folder));
}

// The data folder, made readable only by the server's user when it is new.
QString prepareDataFolder(const QString& path)
{
    QDir folder(path);
    if (!folder.exists()) {
        if (!QDir().mkpath(path))
            throw UsageError("the data folder could not be made: " + path.toStdString());
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    warnWhenOthersMayRead(folder.absolutePath());
    return folder.absolutePath();
}

struct Settings {
    QString dataFolder;
    QString database;  // empty: team.sqlite in the data folder
    net::ip::address address;
    unsigned short port = defaultPort;
    QString certificate;
    QString key;
    bool behindProxy = false;
    bool openRegistration = false;
    QString publicURL;
    std::optional<MailRelaySettings> relay;
    bool cacheSnapshots = true;
};

std::optional<MailRelaySettings> readRelay(const QCommandLineParser& parser)
{
    const QString host = parser.value(QStringLiteral("smtp-host"));
    if (host.isEmpty())
        return std::nullopt;
    MailRelaySettings relay;
    relay.host = host;
    bool isNumber = false;
    const uint port = parser.value(QStringLiteral("smtp-port")).toUInt(&isNumber);
    if (!isNumber || port == 0 || port > 65535)
        throw UsageError("--smtp-port needs a number from 1 to 65535");
    relay.port = static_cast<quint16>(port);
    const QString security = parser.value(QStringLiteral("smtp-security"));
    if (security == u"starttls")
        relay.security = kaplo::IMAPSecurityMode::starttls;
    else if (security == u"tls")
        relay.security = kaplo::IMAPSecurityMode::tls;
    else if (security == u"none")
        relay.security = kaplo::IMAPSecurityMode::plaintext;
    else
        throw UsageError("--smtp-security is starttls, tls or none");
    // The relay's password and the reset codes would cross the network in clear text.
    boost::system::error_code notAnAddress;
    const auto address = net::ip::make_address(host.toStdString(), notAnAddress);
    const bool onThisMachine = host == u"localhost" || (!notAnAddress && address.is_loopback());
    if (relay.security == kaplo::IMAPSecurityMode::plaintext && !onThisMachine)
        throw UsageError("--smtp-security none is only for a relay on this machine");
    relay.username = parser.value(QStringLiteral("smtp-user"));
    relay.from = parser.value(QStringLiteral("mail-from"));
    const QString passwordFile = parser.value(QStringLiteral("smtp-password-file"));
    if (relay.username.isEmpty() || passwordFile.isEmpty() || relay.from.isEmpty())
        throw UsageError("a mail relay needs --smtp-user, --smtp-password-file and --mail-from");
    QFile file(passwordFile);
    if (!file.open(QIODevice::ReadOnly))
        throw UsageError("the relay's password file cannot be read: " + passwordFile.toStdString());
    relay.password = QString::fromUtf8(file.readAll()).trimmed();
    return relay;
}

Settings readSettings(const QCommandLineParser& parser)
{
    Settings settings;
    settings.dataFolder
        = parser.isSet(QStringLiteral("data")) ? parser.value(QStringLiteral("data")) : defaultDataFolder();
    settings.database = parser.value(QStringLiteral("database"));
    boost::system::error_code error;
    settings.address = net::ip::make_address(parser.value(QStringLiteral("listen")).toStdString(), error);
    if (error)
        throw UsageError("--listen needs an IP address, such as 127.0.0.1 or 0.0.0.0");
    bool isNumber = false;
    const uint port = parser.value(QStringLiteral("port")).toUInt(&isNumber);
    if (!isNumber || port > 65535)
        throw UsageError("--port needs a number from 0 to 65535");
    settings.port = static_cast<unsigned short>(port);
    settings.certificate = parser.value(QStringLiteral("tls-cert"));
    settings.key = parser.value(QStringLiteral("tls-key"));
    if (settings.certificate.isEmpty() != settings.key.isEmpty())
        throw UsageError("--tls-cert and --tls-key go together");
    settings.behindProxy = parser.isSet(QStringLiteral("behind-proxy"));
    settings.openRegistration = parser.isSet(QStringLiteral("open-registration"));
    const bool tls = !settings.certificate.isEmpty();
    // Passwords, tokens and shared-account secrets cross this connection: in clear text only on this
    // machine, which is also where a reverse proxy that adds TLS reaches it.
    if (!tls && !settings.address.is_loopback())
        throw UsageError("plain HTTP listens only on a loopback address (127.0.0.1 or ::1); give --tls-cert "
                         "and --tls-key, or run behind a reverse proxy on this machine (--behind-proxy)");
    if (tls && settings.behindProxy)
        throw UsageError("--behind-proxy expects the proxy to end TLS: leave out --tls-cert and --tls-key");
    settings.publicURL = parser.value(QStringLiteral("public-url"));
    settings.relay = readRelay(parser);
    settings.cacheSnapshots = !parser.isSet(QStringLiteral("no-snapshot-cache"));
    if (settings.publicURL.isEmpty() && settings.port != 0) {
        const QString host = QString::fromStdString(settings.address.to_string());
        settings.publicURL
            = QStringLiteral("%1://%2:%3")
                  .arg(tls ? u"https" : u"http", settings.address.is_v6() ? u'[' + host + u']' : host)
                  .arg(settings.port);
    }
    return settings;
}

// The descriptors this process may open (the service manager's LimitNOFILE), which bound the connections
// and event streams it takes.
std::size_t descriptorLimit()
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return HttpFrontOptions {}.descriptorLimit;
    // Linux allows no more than fs.nr_open, 1,048,576 unless raised.
    return static_cast<std::size_t>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
}

// An I/O context whose pending work can be dropped while the objects that work refers to still stand:
// the connections' coroutines hold seats and counts of the front, so at the end they must go before it.
class ServerContext final : public net::io_context {
public:
    using net::io_context::io_context;
    using net::io_context::shutdown;
};

int serve(const Settings& settings, TeamStore& store, TeamService& service)
{
    const std::unique_ptr<SqlTeamStore> snapshotReader = openStore(settings.database);
    service.buildSnapshotsFrom(*snapshotReader);
    std::optional<MailRelay> relay;
    if (settings.relay)
        relay.emplace(*settings.relay);
    ServerContext io(1);
    std::optional<net::ssl::context> tls;
    HttpFrontOptions options;
    options.endpoint = { settings.address, settings.port };
    options.behindProxy = settings.behindProxy;
    options.descriptorLimit = descriptorLimit();
    if (relay)
        options.sendMail = [&relay](const OutgoingMail& mail) { return relay->send(mail); };
    if (!settings.certificate.isEmpty()) {
        tls.emplace(net::ssl::context::tls_server);
        tls->set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2
            | net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 | net::ssl::context::no_tlsv1_1);
        tls->use_certificate_chain_file(QFile::encodeName(settings.certificate).toStdString());
        tls->use_private_key_file(QFile::encodeName(settings.key).toStdString(), net::ssl::context::pem);
        options.tls = &*tls;
    }
    HttpFront front(io, store, service, options);
    front.start();
    net::signal_set stop(io, SIGINT, SIGTERM);
    stop.async_wait([&io](const boost::system::error_code&, int) { io.stop(); });
    std::printf("fennowick-team-server listening on %s://%s:%u with data in %s\n", tls ? "https" : "http",
        settings.address.to_string().c_str(), front.port(),
        QFile::encodeName(databaseName(settings.database)).constData());
    std::fflush(stdout);
    LogLine("start")
        .text("version", FENNOWICK_VERSION)
        .text("address", settings.address.to_string())
        .number("port", front.port())
        .flag("tls", tls.has_value())
        .flag("mailRelay", relay.has_value())
        .number("maxConnections", static_cast<qint64>(front.limits().connections))
        .number("maxStreams", static_cast<qint64>(front.limits().streams))
        .number("maxStreamsPerClient", static_cast<qint64>(front.limits().streamsPerClient))
        .number("maxStreamsPerSession", static_cast<qint64>(front.limits().streamsPerToken));
    io.run();
    // The connections still open end here, while the front they belong to stands.
    io.shutdown();
    LogLine("stop");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fennowick-team-server"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FENNOWICK_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The team server of Fennowick: shared desks, trays, rules, accounts, signatures and workflow for a "
        "team.\n\nCommands:\n  serve              run the server (the default)\n"
        "  reset-code EMAIL   print a new password-reset code for the user of EMAIL (valid 15 minutes)\n"
        "  clear-attempts ADDRESS\n"
        "                     forget the sign-in and reset attempts counted for ADDRESS (an e-mail\n"
        "                     address or a client's IP address), so that it is slowed down no more\n"
        "  team-code          print a one-time code with which a new team may register\n"
        "  copy-database      copy an SQLite database (--from) into an empty one (--to, such as a\n"
        "                     PostgreSQL database) and compare every row"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        { QStringLiteral("data"), QStringLiteral("The data folder (default: %1).").arg(defaultDataFolder()),
            QStringLiteral("folder") },
        { QStringLiteral("database"),
            QStringLiteral("The database: postgresql://USER@HOST:PORT/NAME (several processes may share it; "
                           "keep the password in ~/.pgpass), or an SQLite file (default: team.sqlite in the "
                           "data folder)."),
            QStringLiteral("address") },
        { QStringLiteral("from"), QStringLiteral("copy-database: the SQLite file to copy."),
            QStringLiteral("file") },
        { QStringLiteral("to"), QStringLiteral("copy-database: the empty database to copy into."),
            QStringLiteral("address") },
        { QStringLiteral("listen"), QStringLiteral("The address to listen on (default: 127.0.0.1)."),
            QStringLiteral("address"), QStringLiteral("127.0.0.1") },
        { QStringLiteral("port"),
            QStringLiteral("The port to listen on (default: %1; 0: any free port).").arg(defaultPort),
            QStringLiteral("port"), QString::number(defaultPort) },
        { QStringLiteral("tls-cert"), QStringLiteral("Serve HTTPS with this PEM certificate chain."),
            QStringLiteral("file") },
        { QStringLiteral("tls-key"), QStringLiteral("The PEM private key of the certificate."),
            QStringLiteral("file") },
        { QStringLiteral("behind-proxy"),
            QStringLiteral("Plain HTTP on loopback behind a reverse proxy that ends TLS; client addresses "
                           "come from X-Forwarded-For.") },
        { QStringLiteral("open-registration"),
            QStringLiteral("Let anyone start a new team (otherwise only the first team needs no code).") },
        { QStringLiteral("smtp-host"),
            QStringLiteral("Send invites and reset codes through this SMTP relay."), QStringLiteral("host") },
        { QStringLiteral("smtp-port"), QStringLiteral("The relay's port (default: 587)."),
            QStringLiteral("port"), QStringLiteral("587") },
        { QStringLiteral("smtp-security"),
            QStringLiteral("starttls (the default), tls or none (this machine only)."),
            QStringLiteral("mode"), QStringLiteral("starttls") },
        { QStringLiteral("smtp-user"), QStringLiteral("The user name at the relay."),
            QStringLiteral("name") },
        { QStringLiteral("smtp-password-file"), QStringLiteral("A file holding the relay's password."),
            QStringLiteral("file") },
        { QStringLiteral("mail-from"), QStringLiteral("The sender address of the server's mails."),
            QStringLiteral("address") },
        { QStringLiteral("public-url"),
            QStringLiteral("The address members reach this server at, written into invite links."),
            QStringLiteral("url") },
    });
    // The benchmark's way to measure the server as it was before snapshots were kept.
    QCommandLineOption noSnapshotCache(QStringLiteral("no-snapshot-cache"));
    noSnapshotCache.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(noSnapshotCache);
    parser.addPositionalArgument(QStringLiteral("command"),
        QStringLiteral("serve, reset-code, clear-attempts, team-code or copy-database"),
        QStringLiteral("[command]"));
    parser.process(app);
    logQtMessagesAsLines();

    QTextStream errors(stderr);
    try {
        const QStringList arguments = parser.positionalArguments();
        const QString command = arguments.value(0, QStringLiteral("serve"));
        QTextStream out(stdout);
        if (command == u"copy-database" && arguments.size() == 1)
            return copyDatabaseCommand(parser, out);
        Settings settings = readSettings(parser);
        const QString folder = prepareDataFolder(settings.dataFolder);
        if (settings.database.isEmpty())
            settings.database = folder + QStringLiteral("/team.sqlite");
        if (const std::optional<QString> path = sqlitePath(settings.database)) {
            const QString databaseFolder = QFileInfo(*path).absolutePath();
            if (databaseFolder != folder)
                warnWhenOthersMayRead(databaseFolder);
        }
        initialiseCrypto();
        const std::unique_ptr<SqlTeamStore> store = openStore(settings.database);
        const SecretBox secrets(folder + QStringLiteral("/secret.key"));
        TeamServiceOptions options { settings.openRegistration, settings.publicURL,
            settings.relay.has_value() };
        if (!settings.cacheSnapshots)
            options.snapshotCache.maxBytes = 0;
        TeamService service(*store, secrets, options);
        if (command == u"serve" && arguments.size() <= 1)
            return serve(settings, *store, service);
        if (command == u"reset-code" && arguments.size() == 2) {
            const std::optional<QString> code = service.issueResetCode(arguments.at(1));
            if (!code) {
                errors << "fennowick-team-server: no user has the e-mail address " << arguments.at(1) << "\n";
                return 1;
            }
            out << *code << "\n";
            return 0;
        }
        if (command == u"clear-attempts" && arguments.size() == 2) {
            const int cleared = service.forgetAttemptsOf(arguments.at(1));
            out << "Cleared " << cleared << " attempt counts of " << arguments.at(1) << ".\n";
            return 0;
        }
        if (command == u"team-code" && arguments.size() == 1) {
            out << service.issueTeamCode() << "\n";
            return 0;
        }
        throw UsageError("unknown command; see --help");
    } catch (const std::exception& error) {
        errors << "fennowick-team-server: " << error.what() << "\n";
        return 1;
    }
}
