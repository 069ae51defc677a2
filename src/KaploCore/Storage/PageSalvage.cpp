#include "Storage/PageSalvage_p.h"

#include <QFile>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <bit>
#include <optional>

namespace kaplo {

namespace {

// The page size this application's caches are written with, taken when the file's header is gone.
constexpr qint64 defaultPageSize = 4096;
constexpr char tableLeafPage = 0x0d;
// A row's values spill over at most this many pages: a local row (a draft with its text, a signature
// with its logo) is far smaller, and a damaged chain of pages must end somewhere.
constexpr int maxOverflowPages = 4096;

quint32 bigEndian(const QByteArray& bytes, qsizetype at, int width)
{
    quint32 value = 0;
    for (int index = 0; index < width; ++index)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + index]);
    return value;
}

class PageFile {
public:
    explicit PageFile(const QString& path)
        : file_(path)
    {
        if (!file_.open(QIODevice::ReadOnly))
            return;
        const QByteArray header = file_.read(100);
        if (const std::optional<qint64> pageSize = headerPageSize(header)) {
            pageSize_ = *pageSize;
            usable_ = pageSize_ - static_cast<unsigned char>(header[20]);
            // The header's page count, where the header says it is current (SQLite's own rule).
            if (bigEndian(header, 24, 4) == bigEndian(header, 92, 4))
                headerPageCount_ = bigEndian(header, 28, 4);
        }
        pageCount_ = file_.size() / pageSize_;
    }

    [[nodiscard]] qint64 pageCount() const { return pageCount_; }
    // Whether the file was cut short: its header names more pages than it holds.
    [[nodiscard]] bool lacksPages() const { return headerPageCount_ > pageCount_; }
    [[nodiscard]] qint64 usableSize() const { return usable_; }

    // Pages are numbered from 1; an empty array when the page is not in the file.
    [[nodiscard]] QByteArray page(qint64 number)
    {
        if (number < 1 || number > pageCount_ || !file_.seek((number - 1) * pageSize_))
            return {};
        QByteArray bytes = file_.read(pageSize_);
        return bytes.size() == pageSize_ ? bytes : QByteArray();
    }

private:
    // The page size the header gives, when the header is still the one SQLite wrote.
    static std::optional<qint64> headerPageSize(const QByteArray& header)
    {
        if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
            return std::nullopt;
        const qint64 size
            = (static_cast<unsigned char>(header[16]) << 8) | static_cast<unsigned char>(header[17]);
        const qint64 pageSize = size == 1 ? 65536 : size;
        if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
            return std::nullopt;
        return pageSize;
    }

    QFile file_;
    qint64 pageSize_ = defaultPageSize;
    qint64 usable_ = defaultPageSize;
    qint64 pageCount_ = 0;
    qint64 headerPageCount_ = 0;
};

// SQLite's variable-length integer at the cursor, which moves past it; none when it runs past the end.
std::optional<qint64> readVarint(const QByteArray& bytes, qsizetype& cursor)
{
    quint64 value = 0;
    for (int index = 0; index < 9; ++index) {
        if (cursor >= bytes.size())
            return std::nullopt;
        const auto byte = static_cast<unsigned char>(bytes[cursor++]);
        if (index == 8)
            return static_cast<qint64>((value << 8) | byte);
        value = (value << 7) | (byte & 0x7f);
        if ((byte & 0x80) == 0)
            return static_cast<qint64>(value);
    }
    return std::nullopt;
}

// The whole record of the cell at the offset of a table leaf page, with its overflow pages read. An
// overflow page belongs to one cell: a chain that meets a page that a cell of this leaf page followed
// already (a loop, or chains crossed by damage) ends there, so that no page is read twice for it.
std::optional<QByteArray> cellPayload(
    PageFile& file, const QByteArray& page, qsizetype offset, QSet<qint64>& overflowPagesFollowed)
{
    qsizetype cursor = offset;
    const std::optional<qint64> size = readVarint(page, cursor);
    if (!size || !readVarint(page, cursor) || *size < 0)
        return std::nullopt;
    const qint64 usable = file.usableSize();
    const qint64 maxLocal = usable - 35;
    qint64 local = *size;
    if (*size > maxLocal) {
        const qint64 minLocal = (usable - 12) * 32 / 255 - 23;
        local = minLocal + (*size - minLocal) % (usable - 4);
        if (local > maxLocal)
            local = minLocal;
    }
    if (cursor + local > page.size())
        return std::nullopt;
    QByteArray payload = page.mid(cursor, local);
    if (local == *size)
        return payload;
    if (cursor + local + 4 > page.size())
        return std::nullopt;
    qint64 next = bigEndian(page, cursor + local, 4);
    for (int hops = 0; payload.size() < *size; ++hops) {
        if (hops == maxOverflowPages || overflowPagesFollowed.contains(next))
            return std::nullopt;
        overflowPagesFollowed.insert(next);
        const QByteArray overflow = file.page(next);
        if (overflow.isEmpty())
            return std::nullopt;
        payload += overflow.mid(4, std::min<qint64>(usable - 4, *size - payload.size()));
        next = bigEndian(overflow, 0, 4);
    }
    return payload;
}

std::optional<SalvagedRow> decodeRecord(const QByteArray& record)
{
    qsizetype cursor = 0;
    const std::optional<qint64> headerSize = readVarint(record, cursor);
    if (!headerSize || *headerSize < cursor || *headerSize > record.size())
        return std::nullopt;
    QList<qint64> types;
    while (cursor < *headerSize) {
        const std::optional<qint64> type = readVarint(record, cursor);
        if (!type || *type == 10 || *type == 11 || *type < 0)
            return std::nullopt;
        types.append(*type);
    }
    if (cursor != *headerSize)
        return std::nullopt;
    SalvagedRow row;
    qsizetype body = *headerSize;
    for (const qint64 type : std::as_const(types)) {
        static constexpr int intWidths[] = { 0, 1, 2, 3, 4, 6, 8 };
        if (type == 0) {
            row.append(nullptr);
        } else if (type <= 6) {
            const int width = intWidths[type];
            if (body + width > record.size())
                return std::nullopt;
            quint64 value = 0;
            for (int index = 0; index < width; ++index)
                value = (value << 8) | static_cast<unsigned char>(record[body + index]);
            // Sign-extend from the stored width.
            const int unused = 64 - 8 * width;
            row.append(static_cast<qint64>(value << unused) >> unused);
            body += width;
        } else if (type == 7) {
            if (body + 8 > record.size())
                return std::nullopt;
            quint64 bits = 0;
            for (int index = 0; index < 8; ++index)
                bits = (bits << 8) | static_cast<unsigned char>(record[body + index]);
            row.append(std::bit_cast<double>(bits));
            body += 8;
        } else if (type == 8 || type == 9) {
            row.append(qint64 { type - 8 });
        } else {
            const qint64 length = (type - 12) / 2;
            if (length > record.size() - body)
                return std::nullopt;
            const QByteArray bytes = record.mid(body, length);
            if (type % 2 == 0)
                row.append(bytes);
            else
                row.append(QString::fromUtf8(bytes));
            body += length;
        }
    }
    if (body != record.size())
        return std::nullopt;
    return row;
}

bool fits(const SalvagedValue& value, const SalvageColumn& column)
{
    using Kind = SalvageColumn::Kind;
    if (std::holds_alternative<std::nullptr_t>(value))
        return !column.notNull || column.kind == Kind::rowidAlias;
    switch (column.kind) {
    case Kind::rowidAlias:
        return false;
    case Kind::integer:
    case Kind::real:
        return std::holds_alternative<qint64>(value) || std::holds_alternative<double>(value);
    case Kind::text:
        return std::holds_alternative<QString>(value);
    case Kind::any:
        return true;
    }
    return false;
}

bool fits(const SalvagedRow& row, const SalvageShape& shape)
{
    if (row.size() != shape.columns.size())
        return false;
    for (qsizetype index = 0; index < row.size(); ++index) {
        if (!fits(row[index], shape.columns[index]))
            return false;
    }
    return true;
}

// How many colours the row holds where the shape keeps them; none when a colour column holds
// something else.
std::optional<int> coloursHeld(const SalvagedRow& row, const SalvageShape& shape)
{
    int colours = 0;
    for (qsizetype index = 0; index < row.size(); ++index) {
        if (!shape.columns[index].colour)
            continue;
        if (!std::holds_alternative<QString>(row[index])
            || !std::get<QString>(row[index]).startsWith(QLatin1Char('#')))
            return std::nullopt;
        ++colours;
    }
    return colours;
}

// The one shape the row fits, or none when it fits none or several. Among several, the colours
// decide: the row is taken as one of the table that holds the most colours where the row has them.
const SalvageShape* onlyShapeOf(const SalvagedRow& row, const QList<SalvageShape>& shapes)
{
    QList<const SalvageShape*> fitting;
    for (const SalvageShape& shape : shapes) {
        if (fits(row, shape))
            fitting.append(&shape);
    }
    if (fitting.size() <= 1)
        return fitting.value(0);
    QList<int> colours;
    for (const SalvageShape* shape : std::as_const(fitting))
        colours.append(coloursHeld(row, *shape).value_or(-1));
    const int most = *std::max_element(colours.cbegin(), colours.cend());
    if (most < 0 || colours.count(most) != 1)
        return nullptr;
    return fitting[colours.indexOf(most)];
}

// The schema's own rows (type, name, table, root page, SQL) lie on pages past the first once the
// schema outgrows it: they are no table's rows, and no damage.
bool isSchemaRow(const SalvagedRow& row)
{
    static const QStringList types { QStringLiteral("table"), QStringLiteral("index"), QStringLiteral("view"),
        QStringLiteral("trigger") };
    return row.size() == 5 && std::holds_alternative<QString>(row[0])
        && types.contains(std::get<QString>(row[0])) && std::holds_alternative<QString>(row[1])
        && std::holds_alternative<QString>(row[2]);
}

// A row that could not be taken is counted against every table of its width.
void countUnreadable(const SalvagedRow& row, const QList<SalvageShape>& shapes, SalvageFindings& findings)
{
    bool placed = false;
    for (const SalvageShape& shape : shapes) {
        if (shape.columns.size() == row.size()) {
            findings.unreadable.insert(shape.table);
            placed = true;
        }
    }
    findings.unplaced = findings.unplaced || !placed;
}

}  // namespace

SalvageFindings salvageRows(const QString& path, const QList<SalvageShape>& shapes, const QStringList& wanted,
    QDeadlineTimer deadline)
{
    SalvageFindings findings;
    PageFile file(path);
    findings.unplaced = file.lacksPages();
    // The first page holds the schema, which is what was lost.
    qint64 number = 2;
    for (; number <= file.pageCount() && !deadline.hasExpired(); ++number) {
        const QByteArray page = file.page(number);
        if (page.size() < 8 || page[0] != tableLeafPage)
            continue;
        const qsizetype cells = bigEndian(page, 3, 2);
        if (8 + 2 * cells > page.size()) {
            findings.unplaced = true;
            continue;
        }
        QSet<qint64> overflowPagesFollowed;
        for (qsizetype cell = 0; cell < cells; ++cell) {
            const qsizetype offset = bigEndian(page, 8 + 2 * cell, 2);
            const std::optional<QByteArray> payload = offset < 8 + 2 * cells || offset >= page.size()
                ? std::nullopt
                : cellPayload(file, page, offset, overflowPagesFollowed);
            const std::optional<SalvagedRow> row = payload ? decodeRecord(*payload) : std::nullopt;
            if (!row) {
                findings.unplaced = true;
                continue;
            }
            if (isSchemaRow(*row))
                continue;
            if (const SalvageShape* shape = onlyShapeOf(*row, shapes)) {
                if (wanted.contains(shape->table))
                    findings.rows[shape->table].append(*row);
            } else {
                countUnreadable(*row, shapes, findings);
            }
        }
    }
    findings.unplaced = findings.unplaced || number <= file.pageCount();
    return findings;
}

}  // namespace kaplo
