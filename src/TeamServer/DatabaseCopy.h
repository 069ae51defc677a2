#pragma once

#include "SqlTeamStore.h"

#include <QList>
#include <QString>

// Moving a team server from one database to another (from SQLite to PostgreSQL) without losing a row.

namespace kaplo::teamserver {

class DatabaseCopyError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CopiedTable {
    QString name;
    qsizetype rows = 0;
};

// Copies every table of `from` into `to` in one transaction of `to`, then compares every row of every
// table of both. Refuses a `to` that already holds a team; throws DatabaseCopyError naming the first
// row that differs. Returns the tables with the rows each holds.
QList<CopiedTable> copyDatabase(SqlTeamStore& from, SqlTeamStore& to);

}  // namespace kaplo::teamserver
