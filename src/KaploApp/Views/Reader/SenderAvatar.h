#pragma once

#include "Models/MessageModels.h"

#include <QColor>
#include <QWidget>

namespace kaplo {

// The sender's initials on a tinted circle, 36 by 36, beside the sender in the reader's header.
class SenderAvatar final : public QWidget {
    Q_OBJECT
public:
    explicit SenderAvatar(QWidget* parent = nullptr);

    void setSender(const EmailAddress& sender);
    [[nodiscard]] const EmailAddress& sender() const { return sender_; }

    // The palette position of an address: FNV-1a (64 bits) of its lower-cased UTF-8 text, modulo 8, so
    // one address keeps its colour whatever its letter case and from one run to the next.
    [[nodiscard]] static int paletteIndex(const QString& address);
    // Blue, indigo, teal, mint, orange, pink, purple, cyan, by palette position.
    [[nodiscard]] static QColor hueColor(const QString& address);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EmailAddress sender_;
};

}  // namespace kaplo
