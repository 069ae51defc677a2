#pragma once

// Reads rows out of a cache file whose schema is gone (its first page cut off or overwritten): every
// page is looked at on its own, the leaf pages of tables give their rows, and each row is matched to
// the table whose layout it alone fits. This is how SQLite's own recovery works; the library on our
// platforms does not offer it.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <cstddef>
#include <variant>

namespace kaplo {

// What a column of a row must hold for the row to be taken as one of its table.
struct SalvageColumn {
    enum class Kind {
        integer,  // a whole number (or a real, which SQLite stores when the value is one)
        real,  // a number: REAL columns store whole values as integers
        text,
        any,
        rowidAlias,  // an INTEGER PRIMARY KEY: the record holds NULL, the row's key holds the value
    };
    Kind kind = Kind::any;
    bool notNull = false;
    // Colours are stored as "#RRGGBB": this tells apart a row that fits tables otherwise of one shape.
    bool colour = false;
};

struct SalvageShape {
    QString table;
    QList<SalvageColumn> columns;
};

using SalvagedValue = std::variant<std::nullptr_t, qint64, double, QString, QByteArray>;
using SalvagedRow = QList<SalvagedValue>;

struct SalvageFindings {
    // The rows found for each of the wanted tables, in the order of the pages they lie on.
    QHash<QString, QList<SalvagedRow>> rows;
    // Tables a row was found of that could not be taken: a record as wide as theirs that fits none of
    // the tables, or more than one.
    QSet<QString> unreadable;
    // Rows that could have been of any table were not read: pages the file's header names that are not
    // in it, cells that do not decode, pages not reached by the deadline.
    bool unplaced = false;

    // Whether rows of the table may have been there that were not found; a table that gave no rows
    // and of which nothing unreadable was found was empty.
    [[nodiscard]] bool mayMissRowsOf(const QString& table) const
    {
        return unplaced || unreadable.contains(table);
    }
};

// What the pages give of the wanted tables. A row is taken only when it fits exactly one of `shapes`
// (every table of the layout, so that a row of another table is never taken for a wanted one) and that
// table is in `wanted`. Pages that cannot be read, cells that run past their page and records that do
// not decode are skipped, and accounted for in the findings. The pages are read until the deadline at
// most: what was found by then is returned.
[[nodiscard]] SalvageFindings salvageRows(const QString& path, const QList<SalvageShape>& shapes,
    const QStringList& wanted, QDeadlineTimer deadline);

}  // namespace kaplo
