/*
 * Paints a picture loaded once in the constructor, clipped to a rounded frame and outlined
 * afterwards. A null picture gives an empty size hint and no painting.
 */
#include "Views/Look/EditorialIllustration.h"

#include "Views/Look/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace kaplo {

EditorialIllustration::EditorialIllustration(KaploAssetImage asset, qreal cornerRadius, QWidget* parent)
    : QWidget(parent)
    , m_image(image(asset))
    , m_cornerRadius(cornerRadius)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // An explicit hide() also keeps the widget hidden when its parent is shown later.
    if (m_image.isNull())
        hide();
}

QSize EditorialIllustration::sizeHint() const
{
    return m_image.isNull() ? QSize(0, 0) : QSize(320, 180);
}

void EditorialIllustration::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    QPainterPath rounded;
    rounded.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);

    // Scaled to fill: the picture covers the whole frame and is cropped around its centre.
    const QSizeF filled = QSizeF(m_image.size()).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
    // A 400 by 400 picture in a 320 by 180 frame is scaled to 320 by 320 and starts at y 90 - 160
    // = -70, so 70 is cropped above and below.
    const QRectF target(bounds.center().x() - filled.width() / 2, bounds.center().y() - filled.height() / 2,
        filled.width(), filled.height());
    painter.save();
    painter.setClipPath(rounded);
    painter.drawImage(target, m_image);
    painter.restore();

    painter.setPen(QPen(withOpacity(Theme::primary(), 0.08), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the 1-wide line wholly inside the widget.
    painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), m_cornerRadius, m_cornerRadius);
}

}  // namespace kaplo
