#pragma once

#include "Views/Look/BundleAssets.h"

#include <QImage>
#include <QWidget>

namespace kaplo {

// A hero picture filling the space the caller gives it, cropped to a rounded rectangle with a faint
// outline. Without its picture file the view stays hidden and takes no space.
class EditorialIllustration final : public QWidget {
    Q_OBJECT

public:
    EditorialIllustration(KaploAssetImage asset, qreal cornerRadius, QWidget* parent = nullptr);

    [[nodiscard]] bool hasImage() const { return !m_image.isNull(); }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    qreal m_cornerRadius;
};

}  // namespace kaplo
