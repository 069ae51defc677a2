// The page reader meets whatever a damaged file holds: a row that says it is a terabyte long, on a
// chain of spill-over pages that loops, ends at the limit of pages a row may take, with nothing taken.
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
    EXPECT_TRUE(salvageRows(file.fileName(), { anything }, { QStringLiteral("notes") }).isEmpty());
}

}  // namespace
}  // namespace kaplo
