#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <optional>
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
    // MOVE nor UIDPLUS; plain IMAP with STARTTLS offered.
    quint16 basicImapPort = 0;
    QString basicMailRoot;
    QString basicConfigPath;

    static std::optional<DovecotServer> fromEnvironment();
};

// True when the real servers must be there (scripts/test.sh sets FENNOWICK_REQUIRE_SERVERS=1).
bool serversRequired();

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
