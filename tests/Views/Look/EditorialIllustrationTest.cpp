#include "Views/Look/EditorialIllustration.h"

#include "support/gui/Screenshots.h"

#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(EditorialIllustrationTest, PictureFillsARoundedFrame)
{
    QWidget window;
    window.setFixedSize(400, 220);
    auto* layout = new QVBoxLayout(&window);
    auto* illustration = new EditorialIllustration(KaploAssetImage::receptionHero, 18, &window);
    layout->addWidget(illustration);
    ASSERT_TRUE(illustration->hasImage());
    const QImage picture
        = test::saveScreenshot(window, "editorial-illustration").convertToFormat(QImage::Format_RGB32);
    const QPoint topLeft = illustration->geometry().topLeft();
    const QRgb ground = window.palette().color(QPalette::Window).rgb();
    // The corner is cut away; the middle shows the picture.
    EXPECT_EQ(picture.pixel(topLeft + QPoint(1, 1)), ground);
    EXPECT_NE(picture.pixel(illustration->geometry().center()), ground);
}

TEST(EditorialIllustrationTest, WithoutItsPictureItTakesNoSpace)
{
    QTemporaryDir empty;
    ResourceLocator::overrideRoots(ResourceRoots { empty.path(), {} });
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* illustration = new EditorialIllustration(KaploAssetImage::deskHero, 18, &window);
    layout->addWidget(illustration);
    window.show();
    ResourceLocator::overrideRoots(std::nullopt);
    EXPECT_FALSE(illustration->hasImage());
    EXPECT_FALSE(illustration->isVisible());
    EXPECT_TRUE(illustration->sizeHint().isEmpty());
}

}  // namespace
}  // namespace kaplo
