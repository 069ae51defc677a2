#pragma once

#include <QByteArray>

// The team server's schema, one numbered list of steps for every database it runs on.

namespace kaplo::teamserver {

enum class SqlDialect { sqlite, postgresql };

// How many steps the schema has; a database at this version is up to date.
[[nodiscard]] int schemaStepCount();

// Step `index` (0 for the first) as `dialect` reads it.
[[nodiscard]] QByteArray schemaStep(SqlDialect dialect, int index);

}  // namespace kaplo::teamserver
