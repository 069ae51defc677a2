#pragma once

#include "Models/JsonCoding.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace rlottie {
class Animation;
}

namespace kaplo {

// The places where the application's resources are looked for, first hit wins:
// 1. the embedded resources (":/<subfolder>/"), in the subfolder only;
// 2. each folder of `folders` in order, first in the subfolder, then at its root.
// The standard folders are the installed data folder (<prefix>/share/fennowick) and the
// "resources" folder beside the program.
struct ResourceRoots {
    QString embedded = QStringLiteral(":");
    QList<QString> folders;

    [[nodiscard]] static ResourceRoots standard();
};

class ResourceLocator {
public:
    // The path of the file "<name>.<extension>", or none.
    [[nodiscard]] static std::optional<QString> path(
        const QString& name, const QString& extension, const QString& subfolder);
    [[nodiscard]] static std::optional<QString> path(
        const ResourceRoots& roots, const QString& name, const QString& extension, const QString& subfolder);

    // Tests point the application's lookup at folders of their own; none restores the standard roots.
    static void overrideRoots(std::optional<ResourceRoots> roots);
};

// The hero pictures, PNG files in the resource folder "Images".
enum class KaploAssetImage {
    deskHero,
    receptionHero,
    cabinetHero,
};

// The vector animations, Lottie JSON files in the resource folder "Lottie".
enum class KaploLottieAsset {
    fennowick,
    syncPulse,
    receptionArrival,
    confettiBurst,
    mailSent,
    trayRouted,
};

[[nodiscard]] QString toString(KaploAssetImage asset);
[[nodiscard]] QString toString(KaploLottieAsset asset);
template <> QList<KaploAssetImage> allCases<KaploAssetImage>();
template <> QList<KaploLottieAsset> allCases<KaploLottieAsset>();

// The hero picture read from its file on every call; a null image when the file is missing or no
// readable image.
[[nodiscard]] QImage image(KaploAssetImage asset);

// The animation decoded once per run and shared by every badge that shows it; null when the file is
// missing or no animation the player can read (also remembered).
[[nodiscard]] std::shared_ptr<rlottie::Animation> animation(KaploLottieAsset asset);

// A frame of an animation scaled into a square image of `pixelSize`.
[[nodiscard]] QImage renderLottieFrame(rlottie::Animation& animation, std::size_t frame, int pixelSize);

// The application's own icon, at each size it is rendered in ("icons/fennowick-SIZE.png"), for its
// windows; the installed copies in the desktop's icon theme serve the launcher.
[[nodiscard]] QIcon applicationIcon();

}  // namespace kaplo
