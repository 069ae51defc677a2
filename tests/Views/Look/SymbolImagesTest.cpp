#include "Views/Look/SymbolImages.h"

#include "support/gui/Screenshots.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

QImage painted(const QString& name, int side, const QColor& color = Qt::black,
    SymbolWeight weight = SymbolWeight::regular)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintSymbol(painter, image.rect(), name, color, weight);
    return image;
}

TEST(SymbolImagesTest, EverySymbolPaintsItsOwnShape)
{
    const QImage fallback = painted("no.such.symbol", 48);
    EXPECT_GT(test::paintedPixelCount(fallback), 0);
    const QStringList names = knownSymbolNames();
    ASSERT_GT(names.size(), 100);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(symbolSource(name).has_value());
        const QImage image = painted(name, 48);
        EXPECT_GT(test::paintedPixelCount(image), 48 * 48 / 25);
        EXPECT_NE(image, fallback) << "drew the fallback";
    }
    EXPECT_FALSE(symbolSource("Tray").has_value());
    EXPECT_FALSE(symbolSource("tray.fill.fill").has_value());
}

TEST(SymbolImagesTest, PlainAndFilledVariantsDiffer)
{
    for (const char* plain : { "tray", "tray.full", "archivebox", "doc.text", "ticket", "shippingbox",
             "folder", "bolt.circle", "tray.and.arrow.down", "star", "person" }) {
        SCOPED_TRACE(plain);
        const QImage filled = painted(QString::fromLatin1(plain) + ".fill", 48);
        EXPECT_GT(test::paintedPixelCount(filled), test::paintedPixelCount(painted(plain, 48)));
    }
}

TEST(SymbolImagesTest, HeavierWeightsThickenFontGlyphsAndDrawings)
{
    for (const char* name : { "hourglass", "tray.full" }) {
        SCOPED_TRACE(name);
        int previous = 0;
        for (const SymbolWeight weight :
            { SymbolWeight::regular, SymbolWeight::medium, SymbolWeight::semibold, SymbolWeight::bold }) {
            const int count = test::paintedPixelCount(painted(name, 64, Qt::black, weight));
            EXPECT_GT(count, previous);
            previous = count;
        }
    }
    // A translucent colour stays even: the thickening is not laid over the fill.
    const QImage translucent = painted("lock.fill", 64, QColor(0, 0, 0, 100), SymbolWeight::bold);
    int maxAlpha = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            maxAlpha = std::max(maxAlpha, qAlpha(translucent.pixel(x, y)));
    EXPECT_LE(maxAlpha, 101);
}

TEST(SymbolImagesTest, IconPaintsInItsColourAtAnySizeOnATransparentGround)
{
    const QIcon icon = symbolIcon("tray.full.fill", QColor(220, 20, 60));
    for (const int side : { 12, 16, 64, 200 }) {
        SCOPED_TRACE(side);
        const QImage image = icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(side, side));
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        int opaque = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 255) {
                    ++opaque;
                    EXPECT_EQ(pixel, qRgb(220, 20, 60));
                }
            }
        }
        EXPECT_GT(opaque, 0);
    }
    const QImage disabled
        = icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    int maxAlpha = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            maxAlpha = std::max(maxAlpha, qAlpha(disabled.pixel(x, y)));
    EXPECT_GT(maxAlpha, 0);
    EXPECT_LT(maxAlpha, 128);
}

// A sheet of every symbol with its name, for a person to look over.
TEST(SymbolImagesTest, SymbolSheetScreenshot)
{
    const QStringList names = knownSymbolNames();
    const int columns = 6;
    const QSize cell(170, 56);
    QImage sheet(cell.width() * columns, cell.height() * int((names.size() + columns - 1) / columns),
        QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    for (int i = 0; i < names.size(); ++i) {
        const QPoint origin((i % columns) * cell.width(), (i / columns) * cell.height());
        paintSymbol(
            painter, QRectF(origin + QPoint(4, 4), QSizeF(28, 28)), names[i], QColor(0x25, 0x63, 0xEB));
        paintSymbol(painter, QRectF(origin + QPoint(36, 8), QSizeF(20, 20)), names[i], Qt::black);
        painter.drawText(QRect(origin + QPoint(4, 36), QSize(cell.width() - 8, 16)), Qt::AlignLeft, names[i]);
    }
    painter.end();
    test::saveScreenshot(sheet, "symbol-sheet");
}

}  // namespace
}  // namespace kaplo
