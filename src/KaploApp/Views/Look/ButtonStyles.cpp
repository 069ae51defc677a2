#include "Views/Look/ButtonStyles.h"

#include "Views/Look/Theme.h"

#include <QPushButton>

namespace kaplo {

void makeProminent(QPushButton& button)
{
    const QColor accent = Theme::blue();
    button.setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                       " border-radius: 6px; padding: 5px 14px; }"
                       "QPushButton:pressed { background: %2; }"
                       "QPushButton:disabled { background: %3; }")
            .arg(accent.name(), accent.darker(120).name(), withOpacity(accent, 0.4).name(QColor::HexArgb)));
}

void makeLink(QPushButton& button)
{
    button.setFlat(true);
    button.setAutoDefault(false);
    button.setCursor(Qt::PointingHandCursor);
    button.setFont(Theme::font(TextStyle::caption));
    button.setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; padding: 0; text-align: left; }")
            .arg(Theme::accent().name()));
}

}  // namespace kaplo
