#pragma once

#include "Views/Look/Theme.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace kaplo {

// A rounded rectangle behind its children: filled, and outlined with a 1-point line when an outline
// colour is given. Its children are laid out by the caller.
class RoundedPanel final : public QWidget {
    Q_OBJECT
public:
    RoundedPanel(
        qreal radius, QColor fill, std::optional<QColor> outline = std::nullopt, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_radius;
    ThemeColor m_fill;
    std::optional<ThemeColor> m_outline;
};

}  // namespace kaplo
