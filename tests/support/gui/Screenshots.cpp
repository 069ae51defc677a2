#include "support/gui/Screenshots.h"

#include "support/gui/TestLanguage.h"

#include <QDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kaplo::test {

QImage saveScreenshot(QWidget& widget, const QString& name)
{
    widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const QImage image = widget.grab().toImage();
    saveScreenshot(image, name);
    return image;
}

void saveScreenshot(const QImage& image, const QString& name)
{
    EXPECT_TRUE(image.save(screenshotPath(name))) << name.toStdString();
}

QString screenshotPath(const QString& name)
{
    const QDir screens(QStringLiteral(FENNOWICK_SCREENS_DIR));
    EXPECT_TRUE(screens.mkpath(QStringLiteral(".")));
    return screens.filePath(name + languageSuffix() + QStringLiteral(".png"));
}

int paintedPixelCount(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(line[x]) > 0 ? 1 : 0;
    }
    return count;
}

}  // namespace kaplo::test
