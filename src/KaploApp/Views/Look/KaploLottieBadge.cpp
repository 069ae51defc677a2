/*
 * Steps through the frames of an rlottie animation with a timer and renders the current one on
 * each paint. Whether m_animation is null decides between the two looks: followMotionPreference
 * sets it, and the frame count, timer and painting all go by it. The timer runs only while there
 * is an animation and the badge is visible, so showing and hiding start and stop it without losing
 * the frame reached.
 */
#include "Views/Look/KaploLottieBadge.h"

#include "Views/Look/MotionPreference.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QPainter>

#include <rlottie.h>

#include <cmath>

namespace kaplo {

KaploLottieBadge::KaploLottieBadge(
    KaploLottieAsset asset, LottieLoopMode loopMode, qreal size, QWidget* parent)
    : QWidget(parent)
    , m_asset(asset)
    , m_loopMode(loopMode)
    , m_size(size)
{
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::NoFocus);
    connect(&m_timer, &QTimer::timeout, this, &KaploLottieBadge::advanceFrame);
    connect(&MotionPreference::instance(), &MotionPreference::reduceMotionChanged, this,
        &KaploLottieBadge::followMotionPreference);
    // The constructor takes the same path as a later change of the preference, so the animation,
    // frame and timer interval are set in one place.
    followMotionPreference();
}

QString KaploLottieBadge::fallbackSymbol(KaploLottieAsset asset)
{
    switch (asset) {
    case KaploLottieAsset::fennowick:
    case KaploLottieAsset::confettiBurst:
        return QStringLiteral("checkmark.circle.fill");
    case KaploLottieAsset::syncPulse:
        return QStringLiteral("arrow.triangle.2.circlepath.circle");
    case KaploLottieAsset::receptionArrival:
    case KaploLottieAsset::trayRouted:
        return QStringLiteral("tray.and.arrow.down.fill");
    case KaploLottieAsset::mailSent:
        return QStringLiteral("paperplane.circle.fill");
    }
    // Reaching this is undefined behaviour, so a new asset needs a case both here and in
    // fallbackColor.
    Q_UNREACHABLE();
}

QColor KaploLottieBadge::fallbackColor(KaploLottieAsset asset)
{
    switch (asset) {
    case KaploLottieAsset::fennowick:
    case KaploLottieAsset::confettiBurst:
        return Theme::green();
    case KaploLottieAsset::syncPulse:
    case KaploLottieAsset::receptionArrival:
    case KaploLottieAsset::mailSent:
    case KaploLottieAsset::trayRouted:
        return Theme::accent();
    }
    Q_UNREACHABLE();
}

bool KaploLottieBadge::showsFallback() const
{
    return !m_animation;
}

std::size_t KaploLottieBadge::frameCount() const
{
    return m_animation ? m_animation->totalFrame() : 0;
}

QSize KaploLottieBadge::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return { side, side };
}

void KaploLottieBadge::followMotionPreference()
{
    // Dropping the animation brings up the symbol, and turning motion back on starts again from
    // frame 0.
    m_animation = MotionPreference::instance().reduceMotion() ? nullptr : animation(m_asset);
    m_frame = 0;
    m_timer.stop();
    if (m_animation) {
        // The fallback rate avoids a division by zero. The interval is in whole milliseconds: 60
        // frames a second gives 16.67, rounded to 17.
        const double frameRate = m_animation->frameRate() > 0 ? m_animation->frameRate() : 30.0;
        m_timer.setInterval(int(std::lround(1000.0 / frameRate)));
        if (isVisible())
            m_timer.start();
    }
    update();
}

void KaploLottieBadge::advanceFrame()
{
    // The count is unsigned, so taking 1 from 0 would wrap round to a huge number.
    const std::size_t last = frameCount() > 0 ? frameCount() - 1 : 0;
    if (m_frame < last) {
        ++m_frame;
    } else if (m_loopMode == LottieLoopMode::loop) {
        m_frame = 0;
    }
    // With 60 frames the tick that moves from 58 to 59 also stops the timer, and the last frame
    // stays on screen.
    if (m_loopMode == LottieLoopMode::playOnce && m_frame >= last)
        m_timer.stop();
    update();
}

void KaploLottieBadge::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A badge that has played once to its end stays on its last frame when shown again. Adding 1
    // to the frame, rather than taking 1 from the count, keeps a count of 0 from wrapping.
    const bool finished = m_loopMode == LottieLoopMode::playOnce && m_frame + 1 >= frameCount();
    if (m_animation && !finished)
        m_timer.start();
}

void KaploLottieBadge::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void KaploLottieBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame(0, 0, m_size, m_size);
    if (!m_animation) {
        const qreal symbolSide = 0.55 * m_size;
        const QRectF symbolRect(
            frame.center().x() - symbolSide / 2, frame.center().y() - symbolSide / 2, symbolSide, symbolSide);
        paintSymbol(
            painter, symbolRect, fallbackSymbol(m_asset), fallbackColor(m_asset), SymbolWeight::semibold);
        return;
    }
    // Rendered in device pixels to stay sharp: a size of 24 at a ratio of 1.5 gives an image 36
    // pixels wide, drawn into a frame of 24.
    const qreal scale = devicePixelRatioF();
    QImage image = renderLottieFrame(*m_animation, m_frame, int(std::ceil(m_size * scale)));
    image.setDevicePixelRatio(scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(frame, image);
}

}  // namespace kaplo
