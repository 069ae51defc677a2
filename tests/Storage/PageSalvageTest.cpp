// The page reader meets whatever a damaged file holds: a row that says it is a terabyte long, on a
// chain of spill-over pages that loops, ends at the limit of pages a row may take, with nothing taken;
// pages full of such rows, all on one loop, are read once each; and the whole reading ends at its
// deadline.
#include "Storage/PageSalvage_p.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

QByteArray varint(quint64 value)
{
    QByteArray bytes;
    bytes.prepend(static_cast<char>(value & 0x7f));
    for (value >>= 7; value != 0; value >>= 7)
        bytes.prepend(static_cast<char>(0x80 | (value & 0x7f)));
    return bytes;
}

TEST(PageSalvageTest, ARowWhoseSpillOverPagesLoopIsLeftOut)
{
    constexpr int pageSize = 4096;
    // Past what fits in the page, with 500 bytes kept on it and the rest said to lie on page 3, which
    // names itself as the next.
    constexpr quint64 minLocal = (pageSize - 12) * 32 / 255 - 23;
    constexpr quint64 rowSize = minLocal + (1ULL << 28) * (pageSize - 4) + 11;
    QByteArray leaf(pageSize, '\0');
    leaf[0] = 0x0d;
    leaf[4] = 1;  // one cell
    leaf[9] = 100;  // at offset 100
    const QByteArray cell
        = varint(rowSize) + varint(1) + QByteArray(500, 'x') + QByteArray::fromHex("00000003");
    leaf.replace(100, cell.size(), cell);

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("damaged.sqlite")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray loop(pageSize, 'y');
    loop.replace(0, 4, QByteArray::fromHex("00000003"));
    file.write(QByteArray(pageSize, 'z') + leaf + loop);
    file.close();

    const SalvageShape anything { QStringLiteral("notes"), { { SalvageColumn::Kind::any, false, false } } };
    EXPECT_TRUE(
        salvageRows(file.fileName(), { anything }, { QStringLiteral("notes") }, QDeadlineTimer::Forever)
            .rows.isEmpty());
}

// 200 leaf pages of 400 cells each, every cell's spill-over chain running into one loop of 50 pages:
// followed to its end for each cell, that is 80 million page reads; followed once per page, 10,000.
TEST(PageSalvageTest, ManyRowsOnOneLoopEndSoon)
{
    constexpr int pageSize = 4096;
    constexpr quint64 minLocal = (pageSize - 12) * 32 / 255 - 23;
    constexpr quint64 rowSize = minLocal + 1000 * (pageSize - 4) + 11;
    constexpr int cells = 400;
    constexpr int leafPages = 200;
    constexpr int loopPages = 50;
    const quint32 firstLoopPage = 2 + leafPages;
    QByteArray leaf(pageSize, '\0');
    leaf[0] = 0x0d;
    leaf[3] = static_cast<char>(cells >> 8);
    leaf[4] = static_cast<char>(cells & 0xff);
    QByteArray cell = varint(rowSize) + varint(1) + QByteArray(static_cast<qsizetype>(minLocal + 11), 'x');
    cell += QByteArray::fromHex(QByteArray::number(firstLoopPage, 16).rightJustified(8, '0'));
    for (int index = 0; index < cells; ++index) {
        const int offset = 8 + 2 * cells + 2;
        leaf[8 + 2 * index] = static_cast<char>(offset >> 8);
        leaf[9 + 2 * index] = static_cast<char>(offset & 0xff);
    }
    leaf.replace(8 + 2 * cells + 2, cell.size(), cell);

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("damaged.sqlite")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(pageSize, 'z'));
    for (int page = 0; page < leafPages; ++page)
        file.write(leaf);
    for (int page = 0; page < loopPages; ++page) {
        QByteArray overflow(pageSize, 'y');
        const quint32 next = firstLoopPage + (page + 1) % loopPages;
        overflow.replace(0, 4, QByteArray::fromHex(QByteArray::number(next, 16).rightJustified(8, '0')));
        file.write(overflow);
    }
    file.close();

    const SalvageShape anything { QStringLiteral("notes"), { { SalvageColumn::Kind::any, false, false } } };
    EXPECT_TRUE(
        salvageRows(file.fileName(), { anything }, { QStringLiteral("notes") }, QDeadlineTimer::Forever)
            .rows.isEmpty());
}

TEST(PageSalvageTest, ReadingStopsAtItsDeadline)
{
    constexpr int pageSize = 4096;
    QByteArray leaf(pageSize, '\0');
    leaf[0] = 0x0d;
    leaf[4] = 1;
    leaf[9] = 100;
    const QByteArray record = varint(2) + varint(2 * 4 + 13) + QByteArray("note");
    const QByteArray cell = varint(static_cast<quint64>(record.size())) + varint(1) + record;
    leaf.replace(100, cell.size(), cell);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("damaged.sqlite")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(pageSize, 'z') + leaf);
    file.close();

    const SalvageShape text { QStringLiteral("notes"), { { SalvageColumn::Kind::text, true, false } } };
    const SalvageFindings whole
        = salvageRows(file.fileName(), { text }, { QStringLiteral("notes") }, QDeadlineTimer::Forever);
    EXPECT_EQ(whole.rows.value(QStringLiteral("notes")).size(), 1);
    EXPECT_FALSE(whole.mayMissRowsOf(QStringLiteral("notes")));
    const SalvageFindings cut
        = salvageRows(file.fileName(), { text }, { QStringLiteral("notes") }, QDeadlineTimer(0));
    EXPECT_TRUE(cut.rows.isEmpty());
    EXPECT_TRUE(cut.mayMissRowsOf(QStringLiteral("notes"))) << "pages were left unread";
}

}  // namespace
}  // namespace kaplo
