#include "Views/Reader/SenderAvatar.h"

#include "Views/Look/Theme.h"

#include <QPainter>

#include <array>

namespace kaplo {

namespace {

constexpr int side = 36;

const std::array<QColor, 8>& avatarPalette()
{
    static const std::array<QColor, 8> palette { Theme::blue(), Theme::indigo(), QColor(0x0D, 0x94, 0x88),
        QColor(0x10, 0xB9, 0x81), Theme::orange(), QColor(0xDB, 0x27, 0x77), Theme::purple(),
        QColor(0x06, 0xB6, 0xD4) };
    return palette;
}

}  // namespace

SenderAvatar::SenderAvatar(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(side, side);
}

void SenderAvatar::setSender(const EmailAddress& sender)
{
    sender_ = sender;
    update();
}

int SenderAvatar::paletteIndex(const QString& address)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char byte : address.toLower().toUtf8()) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return static_cast<int>(hash % avatarPalette().size());
}

QColor SenderAvatar::hueColor(const QString& address)
{
    return avatarPalette().at(static_cast<size_t>(paletteIndex(address)));
}

void SenderAvatar::paintEvent(QPaintEvent*)
{
    const QColor hue = hueColor(sender_.address);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(hue, 0.18));
    painter.drawEllipse(rect());
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(hue);
    painter.drawText(rect(), Qt::AlignCenter, sender_.initials());
}

}  // namespace kaplo
