#pragma once

#include "Views/Look/BundleAssets.h"

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace kaplo {

enum class LottieLoopMode {
    playOnce,  // stops on the last frame
    loop,
};

// Plays one of the bundled animations in a square of `size` points, or shows the asset's symbol in
// its place while the desktop asks for reduced motion or when the animation cannot be loaded. Frames
// advance only while the badge is shown.
class KaploLottieBadge final : public QWidget {
    Q_OBJECT

public:
    KaploLottieBadge(KaploLottieAsset asset, LottieLoopMode loopMode, qreal size, QWidget* parent = nullptr);

    [[nodiscard]] static QString fallbackSymbol(KaploLottieAsset asset);
    [[nodiscard]] static QColor fallbackColor(KaploLottieAsset asset);

    [[nodiscard]] bool showsFallback() const;
    [[nodiscard]] bool isPlaying() const { return m_timer.isActive(); }
    [[nodiscard]] std::size_t currentFrame() const { return m_frame; }
    [[nodiscard]] std::size_t frameCount() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followMotionPreference();
    void advanceFrame();

    KaploLottieAsset m_asset;
    LottieLoopMode m_loopMode;
    qreal m_size;
    std::shared_ptr<rlottie::Animation> m_animation;  // null while the fallback shows
    std::size_t m_frame = 0;
    QTimer m_timer;
};

}  // namespace kaplo
