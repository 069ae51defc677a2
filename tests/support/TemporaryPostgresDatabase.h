#pragma once

// A database of one test alone on the throw-away PostgreSQL of tests/support/servers/postgresql.sh
// (FENNOWICK_TEST_POSTGRESQL names its address), dropped with whatever is still connected to it when
// it goes: tests running at the same time never meet in one database.

#include "support/TestServers.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace kaplo::test {

// The stores a team server test runs on, each a row of a parametrised test.
enum class TeamBackend { sqlite, postgresql };
inline constexpr TeamBackend everyTeamBackend[] = { TeamBackend::sqlite, TeamBackend::postgresql };
inline std::string toString(TeamBackend backend)
{
    return backend == TeamBackend::sqlite ? "SQLite" : "PostgreSQL";
}
inline void PrintTo(TeamBackend backend, std::ostream* out)
{
    *out << toString(backend);
}

class TemporaryPostgresDatabase {
public:
    // The server's address, or none when postgresql.sh did not run.
    static std::optional<QString> serverAddress()
    {
        if (qEnvironmentVariableIsEmpty("FENNOWICK_TEST_POSTGRESQL"))
            return std::nullopt;
        return qEnvironmentVariable("FENNOWICK_TEST_POSTGRESQL");
    }

    TemporaryPostgresDatabase()
        : name_(QStringLiteral("fennowick_test_") + QUuid::createUuid().toString(QUuid::Id128).left(16))
    {
        run("CREATE DATABASE " + name_.toLatin1());
    }
    ~TemporaryPostgresDatabase()
    {
        try {
            run("DROP DATABASE IF EXISTS " + name_.toLatin1() + " WITH (FORCE)");
        } catch (const std::runtime_error& error) {
            qWarning("%s", error.what());
        }
    }
    TemporaryPostgresDatabase(const TemporaryPostgresDatabase&) = delete;
    TemporaryPostgresDatabase& operator=(const TemporaryPostgresDatabase&) = delete;

    [[nodiscard]] QString address() const
    {
        QUrl url(serverAddress().value_or(QString()));
        url.setPath(u'/' + name_);
        return url.toString();
    }

private:
    // On the server's own database, outside a transaction, as CREATE and DROP DATABASE need.
    static void run(const QByteArray& sql)
    {
        PGconn* connection = PQconnectdb(serverAddress().value_or(QString()).toUtf8().constData());
        PGresult* result = PQexec(connection, sql.constData());
        const bool done = PQresultStatus(result) == PGRES_COMMAND_OK;
        const std::string error = PQerrorMessage(connection);
        PQclear(result);
        PQfinish(connection);
        if (!done)
            throw std::runtime_error(sql.toStdString() + ": " + error);
    }

    QString name_;
};

// What puts a team server program on `backend`: no argument for SQLite (the file in its data folder), a
// database of the test's own, made in `database`, for PostgreSQL.
inline QStringList teamServerArguments(
    TeamBackend backend, std::optional<TemporaryPostgresDatabase>& database)
{
    if (backend == TeamBackend::sqlite)
        return {};
    database.emplace();
    return { QStringLiteral("--database"), database->address() };
}

}  // namespace kaplo::test

// In a test body or SetUp(): skips the test when the PostgreSQL of the tests was not started (fails
// instead when servers are required); does nothing for the SQLite row.
#define KAPLO_REQUIRE_TEAM_BACKEND(backend)                                                                  \
    if ((backend) == ::kaplo::test::TeamBackend::postgresql                                                  \
        && !::kaplo::test::TemporaryPostgresDatabase::serverAddress()) {                                     \
        if (::kaplo::test::serversRequired())                                                                \
            FAIL() << "PostgreSQL is required but FENNOWICK_TEST_POSTGRESQL is not set (run "                \
                      "tests/support/servers/postgresql.sh)";                                                \
        GTEST_SKIP() << "PostgreSQL not started (tests/support/servers/postgresql.sh)";                      \
    }
