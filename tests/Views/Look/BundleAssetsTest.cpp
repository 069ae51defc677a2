#include "Views/Look/BundleAssets.h"

#include "support/gui/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <rlottie.h>

namespace kaplo {
namespace {

void writeFile(const QString& path, const QByteArray& content = "x")
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(BundleAssetsTest, RawValuesAreExact)
{
    QStringList images;
    for (const KaploAssetImage asset : allCases<KaploAssetImage>())
        images.append(toString(asset));
    EXPECT_EQ(images, (QStringList { "desk-hero", "reception-hero", "cabinet-hero" }));

    QStringList animations;
    for (const KaploLottieAsset asset : allCases<KaploLottieAsset>())
        animations.append(toString(asset));
    EXPECT_EQ(animations,
        (QStringList {
            "fennowick", "sync-pulse", "reception-arrival", "confetti-burst", "mail-sent", "tray-routed" }));

    EXPECT_EQ(fromString<KaploAssetImage>("cabinet-hero"), KaploAssetImage::cabinetHero);
    EXPECT_EQ(fromString<KaploAssetImage>("Cabinet-Hero"), std::nullopt);
    EXPECT_EQ(fromString<KaploLottieAsset>("syncPulse"), std::nullopt);
}

TEST(BundleAssetsTest, LookupChainTakesTheFirstHit)
{
    QTemporaryDir embedded;
    QTemporaryDir installed;
    QTemporaryDir besideProgram;
    const ResourceRoots roots { embedded.path(), { installed.path(), besideProgram.path() } };
    auto find = [&](const QString& name) { return ResourceLocator::path(roots, name, "png", "Images"); };

    // The embedded resources are searched in the subfolder only.
    writeFile(embedded.filePath("Images/a.png"));
    writeFile(embedded.filePath("b.png"));
    // A data folder: subfolder first, then its root.
    writeFile(installed.filePath("Images/b.png"));
    writeFile(installed.filePath("c.png"));
    writeFile(besideProgram.filePath("Images/c.png"));
    writeFile(besideProgram.filePath("d.png"));

    EXPECT_EQ(find("a"), embedded.filePath("Images/a.png"));
    EXPECT_EQ(find("b"), installed.filePath("Images/b.png"));
    EXPECT_EQ(find("c"), installed.filePath("c.png"));
    EXPECT_EQ(find("d"), besideProgram.filePath("d.png"));
    EXPECT_EQ(find("missing"), std::nullopt);
    EXPECT_EQ(ResourceLocator::path(roots, "a", "json", "Images"), std::nullopt);
}

TEST(BundleAssetsTest, BundledPicturesLoad)
{
    for (const KaploAssetImage asset : allCases<KaploAssetImage>()) {
        SCOPED_TRACE(toString(asset).toStdString());
        const QImage picture = image(asset);
        ASSERT_FALSE(picture.isNull());
        EXPECT_GE(picture.width(), 640);
    }
}

TEST(BundleAssetsTest, BundledAnimationsDecodeOnceAndDrawTheirMiddleFrame)
{
    for (const KaploLottieAsset asset : allCases<KaploLottieAsset>()) {
        SCOPED_TRACE(toString(asset).toStdString());
        const std::shared_ptr<rlottie::Animation> decoded = animation(asset);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(animation(asset), decoded);
        EXPECT_GE(decoded->duration(), 1.0);
        EXPECT_LE(decoded->duration(), 1.6);
        const QImage middle = renderLottieFrame(*decoded, decoded->totalFrame() / 2, 64);
        EXPECT_GT(test::paintedPixelCount(middle), 64 * 64 / 20);
    }
}

TEST(BundleAssetsTest, TheApplicationIconHasEveryRenderedSize)
{
    const QIcon icon = applicationIcon();
    for (const int size : { 16, 24, 32, 48, 64, 128, 256 }) {
        SCOPED_TRACE(size);
        EXPECT_EQ(icon.pixmap(QSize(size, size)).size(), QSize(size, size));
        EXPECT_FALSE(icon.pixmap(QSize(size, size)).toImage().pixelColor(size / 2, size / 2).alpha() == 0);
    }
    EXPECT_EQ(icon.availableSizes().size(), 7);
}

TEST(BundleAssetsTest, MissingOrBrokenFilesGiveNothing)
{
    QTemporaryDir folder;
    writeFile(folder.filePath("Images/desk-hero.png"), "not a picture");
    writeFile(folder.filePath("Lottie/mail-sent.json"), "{\"v\":");
    ResourceLocator::overrideRoots(ResourceRoots { folder.path(), {} });
    EXPECT_TRUE(image(KaploAssetImage::deskHero).isNull());
    EXPECT_TRUE(image(KaploAssetImage::cabinetHero).isNull());
    EXPECT_EQ(animation(KaploLottieAsset::mailSent), nullptr);
    EXPECT_EQ(animation(KaploLottieAsset::fennowick), nullptr);
    ResourceLocator::overrideRoots(std::nullopt);
    EXPECT_NE(animation(KaploLottieAsset::mailSent), nullptr);
}

}  // namespace
}  // namespace kaplo
