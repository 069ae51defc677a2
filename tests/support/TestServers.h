#pragma once

#include "IMAP/IMAPSession.h"
#include "Models/AccountModels.h"
#include "Networking/SocketTransport.h"

#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>

namespace kaplo::test {

// Certificates from the throw-away test CA (tests/support/make-test-ca.sh): the ones the server
// scripts wrote (FENNOWICK_TEST_* in the environment), or else a set made once for this process.
struct TestCertificates {
    QString caPath;
    QString serverCertPath;  // names localhost and 127.0.0.1
    QString serverKeyPath;
    QString wrongHostCertPath;  // names only wrong-host.invalid
    QString wrongHostKeyPath;

    [[nodiscard]] QList<QSslCertificate> authority() const;
    [[nodiscard]] std::pair<QSslCertificate, QSslKey> server() const;
    [[nodiscard]] std::pair<QSslCertificate, QSslKey> wrongHost() const;
};
const TestCertificates& testCertificates();

// The throw-away Dovecot of tests/support/servers/dovecot.sh, as its environment describes it.
struct DovecotServer {
    QString host;
    quint16 imapPort = 0;  // plain IMAP, STARTTLS offered
    quint16 imapsPort = 0;  // TLS from the first byte
    QString user;
    QString password;
    QString token;  // XOAUTH2 bearer token of `user`
    QString user2;
    QString password2;
    QString token2;
    QString mailRoot;  // <mailRoot>/<user>/Maildir
    QString configPath;  // dovecot.conf, for tests that change and reload it
    // The second instance (same users and passwords, Maildirs of its own) that announces neither IDLE,
    // MOVE, UIDPLUS, CONDSTORE nor QRESYNC; plain IMAP with STARTTLS offered.
    quint16 basicImapPort = 0;
    QString basicMailRoot;
    QString basicConfigPath;
    // The third instance, which announces CONDSTORE without QRESYNC (and IDLE); as the second otherwise.
    quint16 condstoreImapPort = 0;
    QString condstoreMailRoot;
    QString condstoreConfigPath;

    static std::optional<DovecotServer> fromEnvironment();
};

// The throw-away server of tests/support/servers/smtp.sh, as its environment describes it.
struct SMTPTestServer {
    QString host;
    quint16 startTLSPort = 0;  // STARTTLS, then PLAIN, LOGIN and XOAUTH2
    quint16 implicitTLSPort = 0;  // TLS from the first byte
    quint16 loginOnlyPort = 0;  // STARTTLS, then LOGIN and XOAUTH2 only
    quint16 plainPort = 0;  // no TLS; sign-in in the clear
    QString outDir;  // NNNNN.eml and NNNNN.json per accepted message
    QString user;
    QString password;
    QString token;

    static std::optional<SMTPTestServer> fromEnvironment()
    {
        if (qEnvironmentVariableIsEmpty("FENNOWICK_SMTP_PORT"))
            return std::nullopt;
        const auto port
            = [](const char* name) { return static_cast<quint16>(qEnvironmentVariableIntValue(name)); };
        return SMTPTestServer { qEnvironmentVariable("FENNOWICK_SMTP_HOST"), port("FENNOWICK_SMTP_PORT"),
            port("FENNOWICK_SMTPS_PORT"), port("FENNOWICK_SMTP_LOGIN_PORT"),
            port("FENNOWICK_SMTP_PLAIN_PORT"), qEnvironmentVariable("FENNOWICK_SMTP_OUT_DIR"),
            qEnvironmentVariable("FENNOWICK_SMTP_USER"), qEnvironmentVariable("FENNOWICK_SMTP_PASSWORD"),
            qEnvironmentVariable("FENNOWICK_SMTP_OAUTH_TOKEN") };
    }
};

// True when the real servers must be there (scripts/test.sh sets FENNOWICK_REQUIRE_SERVERS=1).
bool serversRequired();

// A Dovecot user of one test alone, with an empty INBOX: its folders, sessions and refused sign-ins
// touch no other test.
struct TestUser {
    QString name;
    QString password;
};

// Adds a line for `login` to the passwd-file of the Dovecot whose configuration is `configPath`, which
// the test SMTP server reads at each sign-in; Dovecot notices it later.
void addLogin(const QString& configPath, const QString& mailRoot, const TestUser& login);

// Adds a user to the passwd-file of the Dovecot whose configuration is `configPath` (the main one or
// the basic one) and returns once the user can sign in there over STARTTLS on `port`.
TestUser addUser(const QString& configPath, const QString& mailRoot, quint16 port);

// The real IMAP servers that the sync tests run on, each a row of a parametrised test: Dovecot with
// SPECIAL-USE, IDLE, MOVE, UIDPLUS, CONDSTORE and QRESYNC and "/" as separator; the Dovecot that offers
// none of the extensions (DovecotServer's basic instance) and the one with CONDSTORE and IDLE alone; and
// Cyrus with Debian's namespace, "." as
// separator and folders without SPECIAL-USE attributes, once with QRESYNC and once with CONDSTORE only
// (tests/support/servers/cyrus.sh).
enum class IMAPServerKind { dovecot, dovecotBasic, dovecotCondstore, cyrus, cyrusWithoutQRESYNC };
inline constexpr IMAPServerKind everyIMAPServer[] = { IMAPServerKind::dovecot, IMAPServerKind::dovecotBasic,
    IMAPServerKind::dovecotCondstore, IMAPServerKind::cyrus, IMAPServerKind::cyrusWithoutQRESYNC };
// The row's name in test names: "Dovecot", "DovecotBasic", "DovecotCondstore", "Cyrus",
// "CyrusWithoutQRESYNC".
std::string toString(IMAPServerKind kind);
// The row's name where GoogleTest prints a parameter.
inline void PrintTo(IMAPServerKind kind, std::ostream* out)
{
    *out << toString(kind);
}

// One of those servers, as the environment its server script wrote describes it.
struct IMAPTestServer {
    IMAPServerKind kind = IMAPServerKind::dovecot;
    QString host;
    quint16 port = 0;  // plain IMAP, STARTTLS offered
    QString user;  // shared by the tests, each in folders of its own
    QString password;
    QString personalPrefix;  // where a user's own folders go: "" on Dovecot, "INBOX." on Cyrus
    bool hasQRESYNC = false;
    bool hasCONDSTORE = false;
    bool hasUIDPLUS = false;
    QString usersFile;  // Dovecot's configuration (which names its passwd-file), or Cyrus's sasldb
    QString mailRoot;  // Dovecot's Maildirs; empty for Cyrus

    // The name under which a user's folder `name` lives on this server.
    [[nodiscard]] QString folder(const QString& name) const { return personalPrefix + name; }
    // A user of one test alone, who has signed in once: the server has made the INBOX and the five
    // special folders (Dovecot marks them with SPECIAL-USE, Cyrus does not).
    [[nodiscard]] TestUser addUser() const;
    // Creates folders of `user` (names as folder() gives them) with IMAP CREATE, which the client
    // itself never sends.
    void createFolders(const QString& user, const QString& password, const QStringList& names) const;
    // Empty when the server script did not run.
    static std::optional<IMAPTestServer> fromEnvironment(IMAPServerKind kind);
};

// Transports that trust the throw-away test CA, for every client of the test servers.
SocketTransportFactory testCATransports();

// A signed-in session of `user` on the Dovecot at `port` (one of `server`'s), logged out and closed when
// it goes, whatever the test does meanwhile.
IMAPSession signIn(const DovecotServer& server, quint16 port, const QString& user, const QString& password,
    IMAPSecurityMode security = IMAPSecurityMode::starttls);

// The account of a test user on the Dovecot at `port`: STARTTLS, the default desk, a new id, and an
// address at example.com.
IMAPAccount accountOf(const TestUser& user, const DovecotServer& server, quint16 port);

// Polls until `condition` holds; false when it did not within `limit`.
template <typename Condition>
bool eventually(Condition condition, std::chrono::steady_clock::duration limit = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace kaplo::test

// In a test body or SetUp(): stores the server's environment in `var`, or skips the test when the
// server was not started (fails instead when servers are required).
#define KAPLO_REQUIRE_DOVECOT(var)                                                                           \
    const std::optional<::kaplo::test::DovecotServer> var##Found                                             \
        = ::kaplo::test::DovecotServer::fromEnvironment();                                                   \
    if (!var##Found) {                                                                                       \
        if (::kaplo::test::serversRequired())                                                                \
            FAIL() << "Dovecot is required but FENNOWICK_IMAP_* is not set (run "                            \
                      "tests/support/servers/dovecot.sh)";                                                   \
        GTEST_SKIP() << "Dovecot not started (tests/support/servers/dovecot.sh)";                            \
    }                                                                                                        \
    const ::kaplo::test::DovecotServer& var = *var##Found

// The same for the SMTP server.
#define KAPLO_REQUIRE_SMTP(var)                                                                              \
    const std::optional<::kaplo::test::SMTPTestServer> var##Found                                            \
        = ::kaplo::test::SMTPTestServer::fromEnvironment();                                                  \
    if (!var##Found) {                                                                                       \
        if (::kaplo::test::serversRequired())                                                                \
            FAIL() << "the SMTP server is required but FENNOWICK_SMTP_* is not set (run "                    \
                      "tests/support/servers/smtp.sh)";                                                      \
        GTEST_SKIP() << "SMTP server not started (tests/support/servers/smtp.sh)";                           \
    }                                                                                                        \
    const ::kaplo::test::SMTPTestServer& var = *var##Found

// The same for one row of IMAPServerKind.
#define KAPLO_REQUIRE_IMAP_SERVER(var, kind)                                                                 \
    const std::optional<::kaplo::test::IMAPTestServer> var##Found                                            \
        = ::kaplo::test::IMAPTestServer::fromEnvironment(kind);                                              \
    if (!var##Found) {                                                                                       \
        if (::kaplo::test::serversRequired())                                                                \
            FAIL() << ::kaplo::test::toString(kind)                                                          \
                   << " is required but its environment is not set (run tests/support/servers)";             \
        GTEST_SKIP() << ::kaplo::test::toString(kind) << " not started (tests/support/servers)";             \
    }                                                                                                        \
    const ::kaplo::test::IMAPTestServer& var = *var##Found
