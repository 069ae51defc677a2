/*
 * Restyles push and tool buttons in place, by a style sheet for the prominent and link looks and
 * by a shared proxy style for the flat look and the menu arrow. The proxy styles leave most
 * drawing to the base style and change only the part they need. Each is made on the first call
 * that uses it and set on every button passed afterwards, so it keeps no state about a single
 * button. The style sheets hold colours read at the time of the call, so a later change of theme
 * colours shows only after another call.
 */
#include "Views/Look/ButtonStyles.h"

#include "Views/Look/Theme.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <algorithm>

namespace kaplo {

namespace {

// The same width is added in sizeFromContents and taken from the label in drawComplexControl, so
// the arrow's room never costs the text space. An arrow of side 8 in a room of 14 leaves 3 on
// either side.
constexpr int menuArrowRoom = 14;
constexpr int menuArrowSide = 8;

// The base style with the menu arrow of an instant-popup tool button moved to the right side.
class SideMenuArrowStyle final : public QProxyStyle {
public:
    [[nodiscard]] QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
        const QWidget* widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_ToolButton && opensMenuOnClick(option))
            result.rwidth() += menuArrowRoom;
        return result;
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override
    {
        // The cast gives null for another kind of option, so such controls go to the base style
        // untouched.
        const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        if (control != CC_ToolButton || !button || !opensMenuOnClick(option)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // The face over the whole button, without the corner mark and without the label, which
        // goes left of the arrow's room.
        QStyleOptionToolButton face = *button;
        // Without HasMenu the base style draws no menu mark of its own, which would otherwise show
        // together with the arrow below. The option is const, so each of the changes is made on a
        // copy.
        face.features &= ~QStyleOptionToolButton::HasMenu;
        face.text.clear();
        face.icon = QIcon();
        QProxyStyle::drawComplexControl(control, &face, painter, widget);
        QStyleOptionToolButton label = *button;
        label.features &= ~QStyleOptionToolButton::HasMenu;
        // The face is drawn first and the label over it. Cutting the arrow's room off the right
        // makes the label lay itself out in what remains.
        label.rect = button->rect.adjusted(0, 0, -menuArrowRoom, 0);
        const int margin = pixelMetric(PM_ButtonMargin, button, widget) / 2;
        label.rect.adjust(margin, 0, 0, 0);
        drawControl(CE_ToolButtonLabel, &label, painter, widget);
        QStyleOption arrow = *button;
        // QRect::right() is left plus width minus 1. For a button from x 0 with width 100 it is
        // 99, so the label ends at 85 and the arrow starts at 99 - 14 + 3 = 88 and covers 88 to
        // 95.
        arrow.rect = QRect(button->rect.right() - menuArrowRoom + (menuArrowRoom - menuArrowSide) / 2,
            button->rect.center().y() - menuArrowSide / 2 + 1, menuArrowSide, menuArrowSide);
        drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    }

private:
    [[nodiscard]] static bool opensMenuOnClick(const QStyleOption* option)
    {
        const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        // A MenuButtonPopup button has a separate section for its menu, with its own arrow, so it
        // keeps the base drawing and size.
        return button && (button->features & QStyleOptionToolButton::HasMenu)
            && !(button->features & QStyleOptionToolButton::MenuButtonPopup);
    }
};

// The base style with a focus ring on flat push buttons.
class FlatFocusStyle final : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override
    {
        // The base style goes first, so that the ring lies over the finished button.
        QProxyStyle::drawControl(element, option, painter, widget);
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element == CE_PushButton && button && (button->features & QStyleOptionButton::Flat)
            && (option->state & State_HasFocus))
            paintFocusRing(*painter, option->rect, 5, Theme::accent());
    }
};

}  // namespace

void makeFlat(QPushButton& button)
{
    // One style for all flat buttons, living as long as the application.
    static FlatFocusStyle* const style = [] {
        auto* made = new FlatFocusStyle;
        // QWidget::setStyle does not take ownership, so the application is made the parent and
        // deletes the style. The application object must therefore exist before the first call.
        made->setParent(qApp);
        return made;
    }();
    button.setFlat(true);
    button.setStyle(style);
}

void makeProminent(QPushButton& button)
{
    const QColor accent = Theme::blue();
    // A style sheet with a background replaces the native face, so the pressed and disabled looks
    // have to be given too. HexArgb keeps the alpha of the faded colour in its name, which the
    // plain name() would drop.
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
    // In a dialog an auto-default button becomes the default one when it gets the focus, and would
    // then answer the Return key.
    button.setAutoDefault(false);
    button.setCursor(Qt::PointingHandCursor);
    button.setFont(Theme::font(TextStyle::caption));
    button.setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; padding: 0; text-align: left; }")
            .arg(Theme::accent().name()));
}

void reserveWidestText(QAbstractButton& button, const QStringList& texts)
{
    // Each text is set in turn and measured by the size hint, so font, icon and style padding
    // count as they are now; set those before the call. Hints of 60 and 110 give a minimum width
    // of 110, and an empty list gives 0.
    const QString shown = button.text();
    int widest = 0;
    for (const QString& text : texts) {
        button.setText(text);
        widest = std::max(widest, button.sizeHint().width());
    }
    button.setText(shown);
    button.setMinimumWidth(widest);
}

void placeMenuArrowBeside(QToolButton& button)
{
    // One style for all such buttons, living as long as the application.
    static SideMenuArrowStyle* const style = [] {
        auto* made = new SideMenuArrowStyle;
        made->setParent(qApp);
        return made;
    }();
    button.setStyle(style);
}

}  // namespace kaplo
