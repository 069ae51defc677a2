#include "Views/Look/BundleAssets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <rlottie.h>

namespace kaplo {
namespace {

std::optional<ResourceRoots>& rootsOverride()
{
    static std::optional<ResourceRoots> roots;
    return roots;
}

std::optional<QString> existingFile(const QString& path)
{
    if (QFileInfo(path).isFile())
        return path;
    return std::nullopt;
}

// Decoded animations by file path, null for a file that did not decode. Main thread only.
QHash<QString, std::shared_ptr<rlottie::Animation>>& animationCache()
{
    static QHash<QString, std::shared_ptr<rlottie::Animation>> cache;
    return cache;
}

std::shared_ptr<rlottie::Animation> decodeAnimation(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray json = file.readAll();
    // Our cache replaces the player's own, so that a file is decoded exactly once.
    return std::shared_ptr<rlottie::Animation>(
        rlottie::Animation::loadFromData(json.toStdString(), path.toStdString(), std::string(), false));
}

}  // namespace

ResourceRoots ResourceRoots::standard()
{
    ResourceRoots roots;
    roots.folders = { QStringLiteral(FENNOWICK_INSTALL_DATA_DIR),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("resources")) };
    return roots;
}

std::optional<QString> ResourceLocator::path(
    const QString& name, const QString& extension, const QString& subfolder)
{
    return path(rootsOverride().value_or(ResourceRoots::standard()), name, extension, subfolder);
}

std::optional<QString> ResourceLocator::path(
    const ResourceRoots& roots, const QString& name, const QString& extension, const QString& subfolder)
{
    const QString fileName = name + u'.' + extension;
    if (auto found = existingFile(roots.embedded + u'/' + subfolder + u'/' + fileName))
        return found;
    for (const QString& folder : roots.folders) {
        const QDir dir(folder);
        if (auto found = existingFile(dir.filePath(subfolder + u'/' + fileName)))
            return found;
        if (auto found = existingFile(dir.filePath(fileName)))
            return found;
    }
    return std::nullopt;
}

void ResourceLocator::overrideRoots(std::optional<ResourceRoots> roots)
{
    rootsOverride() = std::move(roots);
}

QString toString(KaploAssetImage asset)
{
    switch (asset) {
    case KaploAssetImage::deskHero:
        return QStringLiteral("desk-hero");
    case KaploAssetImage::receptionHero:
        return QStringLiteral("reception-hero");
    case KaploAssetImage::cabinetHero:
        return QStringLiteral("cabinet-hero");
    }
    Q_UNREACHABLE();
}

QString toString(KaploLottieAsset asset)
{
    switch (asset) {
    case KaploLottieAsset::fennowick:
        return QStringLiteral("fennowick");
    case KaploLottieAsset::syncPulse:
        return QStringLiteral("sync-pulse");
    case KaploLottieAsset::receptionArrival:
        return QStringLiteral("reception-arrival");
    case KaploLottieAsset::confettiBurst:
        return QStringLiteral("confetti-burst");
    case KaploLottieAsset::mailSent:
        return QStringLiteral("mail-sent");
    case KaploLottieAsset::trayRouted:
        return QStringLiteral("tray-routed");
    }
    Q_UNREACHABLE();
}

template <> QList<KaploAssetImage> allCases<KaploAssetImage>()
{
    return { KaploAssetImage::deskHero, KaploAssetImage::receptionHero, KaploAssetImage::cabinetHero };
}

template <> QList<KaploLottieAsset> allCases<KaploLottieAsset>()
{
    return { KaploLottieAsset::fennowick, KaploLottieAsset::syncPulse, KaploLottieAsset::receptionArrival,
        KaploLottieAsset::confettiBurst, KaploLottieAsset::mailSent, KaploLottieAsset::trayRouted };
}

QImage image(KaploAssetImage asset)
{
    const std::optional<QString> path
        = ResourceLocator::path(toString(asset), QStringLiteral("png"), QStringLiteral("Images"));
    return path ? QImage(*path) : QImage();
}

std::shared_ptr<rlottie::Animation> animation(KaploLottieAsset asset)
{
    const std::optional<QString> path
        = ResourceLocator::path(toString(asset), QStringLiteral("json"), QStringLiteral("Lottie"));
    if (!path)
        return nullptr;
    auto& cache = animationCache();
    auto found = cache.find(*path);
    if (found == cache.end())
        found = cache.insert(*path, decodeAnimation(*path));
    return found.value();
}

QImage renderLottieFrame(rlottie::Animation& animation, std::size_t frame, int pixelSize)
{
    QImage image(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    rlottie::Surface surface(reinterpret_cast<uint32_t*>(image.bits()), std::size_t(pixelSize),
        std::size_t(pixelSize), std::size_t(image.bytesPerLine()));
    animation.renderSync(frame, surface);
    return image;
}

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : { 16, 24, 32, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/icons/fennowick-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace kaplo
