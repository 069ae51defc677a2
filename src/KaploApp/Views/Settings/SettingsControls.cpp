#include "Views/Settings/SettingsControls.h"

#include "State/MailStore.h"

#include "Views/Look/ButtonStyles.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolButton>
#include <QVBoxLayout>

namespace kaplo {

namespace {

constexpr int settingsRowSymbolSize = 16;

constexpr int badgeHorizontalPadding = 6;
constexpr int badgeVerticalPadding = 2;
constexpr int emptyStateSymbolSize = 44;

}  // namespace

QString uiText(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QLabel* settingsSymbol(const QString& symbolName, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(settingsRowSymbolSize, settingsRowSymbolSize);
    label->setPixmap(symbolIcon(symbolName, color).pixmap(settingsRowSymbolSize, settingsRowSymbolSize));
    return label;
}

QString teamServerPlaceholder()
{
    return QCoreApplication::translate("TeamSignIn", "Team Server URL (e.g. %1)")
        .arg(QStringLiteral("https://team.example.com"));
}

QString inviteCodePlaceholder()
{
    // Twenty letters and digits, without those that read alike (0 and O, 1 and I).
    return QCoreApplication::translate("TeamSignIn", "Invite Code (e.g. %1)")
        .arg(QStringLiteral("7KQ2M9XH4TPW8NRD3FJA"));
}

QLabel* adminManagedLock(QWidget* parent)
{
    QLabel* lock = settingsSymbol(QStringLiteral("lock.fill"), Theme::secondary(), parent);
    lock->setObjectName(QStringLiteral("adminManagedLock"));
    lock->setToolTip(MailStore::teamAdminOnlyMessage());
    lock->setAccessibleName(MailStore::teamAdminOnlyMessage());
    return lock;
}

QToolButton* borderlessSymbolButton(const QString& symbolName, const QString& accessibleName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(symbolIcon(symbolName, Theme::secondary()));
    button->setIconSize(QSize(settingsRowSymbolSize, settingsRowSymbolSize));
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    return button;
}

QHBoxLayout* settingsColumnHeader(
    QLabel* title, const QString& addAccessibleName, QPushButton*& addButton, QWidget* parent)
{
    auto* header = new QHBoxLayout;
    header->addWidget(title);
    header->addStretch(1);
    addButton = new QPushButton(parent);
    addButton->setIcon(symbolIcon(QStringLiteral("plus"), Theme::primary()));
    addButton->setAccessibleName(addAccessibleName);
    addButton->setToolTip(addAccessibleName);
    header->addWidget(addButton);
    return header;
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* plainLabel(const QString& text, QFont font, QColor color, QWidget* parent)
{
    QLabel* label = plainLabel(text, parent);
    label->setFont(font);
    setForeground(*label, color);
    return label;
}

DisclosureSection::DisclosureSection(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_toggle(new QToolButton(this))
    , m_content(new QWidget(this))
    , m_contentLayout(new QVBoxLayout(m_content))
{
    m_toggle->setText(uiText(title));
    m_toggle->setCheckable(true);
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setArrowType(Qt::RightArrow);
    m_toggle->setAutoRaise(true);
    m_toggle->setFocusPolicy(Qt::StrongFocus);
    m_toggle->setAccessibleName(title);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_content->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toggle, 0, Qt::AlignLeft);
    layout->addWidget(m_content);
    connect(m_toggle, &QToolButton::toggled, this, [this](bool open) {
        m_toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_content->setVisible(open);
        Q_EMIT expandedChanged(open);
    });
}

bool DisclosureSection::isExpanded() const
{
    return m_toggle->isChecked();
}

void DisclosureSection::setExpanded(bool expanded)
{
    m_toggle->setChecked(expanded);
}

CapsuleBadge::CapsuleBadge(const QString& text, QColor textColor, QColor fill, QWidget* parent)
    : QLabel(parent)
    , m_fill(fill)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(Theme::font(TextStyle::caption2, QFont::Medium));
    setContentsMargins(
        badgeHorizontalPadding, badgeVerticalPadding, badgeHorizontalPadding, badgeVerticalPadding);
    QPalette shades = palette();
    shades.setColor(QPalette::WindowText, textColor);
    setPalette(shades);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleBadge::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill.now());
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(face, face.height() / 2, face.height() / 2);
    painter.end();
    QLabel::paintEvent(event);
}

LinkButton::LinkButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(uiText(text));
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize LinkButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return metrics.size(Qt::TextShowMnemonic, text()) + QSize(4, 4);
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor color = Theme::accent();
    if (!isEnabled())
        color = withOpacity(color, 0.4);
    else if (isDown())
        color = color.darker(130);
    painter.setPen(color);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

EmptyState::EmptyState(const QString& symbolName, const QString& title, const QString& description,
    const QString& actionTitle, QWidget* parent)
    : QWidget(parent)
{
    auto* symbol = new QLabel(this);
    symbol->setPixmap(
        symbolIcon(symbolName, Theme::secondary()).pixmap(emptyStateSymbolSize, emptyStateSymbolSize));
    symbol->setAlignment(Qt::AlignCenter);
    QLabel* heading
        = plainLabel(title, Theme::font(TextStyle::title3, QFont::DemiBold), Theme::primary(), this);
    heading->setAlignment(Qt::AlignCenter);
    QLabel* detail = plainLabel(description, Theme::font(TextStyle::callout), Theme::secondary(), this);
    detail->setAlignment(Qt::AlignCenter);
    detail->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->addStretch();
    layout->addWidget(symbol);
    layout->addWidget(heading);
    layout->addWidget(detail);
    if (!actionTitle.isEmpty()) {
        auto* action = new QPushButton(uiText(actionTitle), this);
        makeProminent(*action);
        connect(action, &QPushButton::clicked, this, &EmptyState::actionTriggered);
        layout->addWidget(action, 0, Qt::AlignHCenter);
        m_action = action;
    }
    layout->addStretch();
}

std::optional<QString> DesktopFileDialogs::saveFileName(
    QWidget* parent, const QString& title, const QString& suggestedName, const QString& filter)
{
    // A new panel each time, so that it always proposes `suggestedName`.
    const QString chosen = QFileDialog::getSaveFileName(parent, title, suggestedName, filter);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

std::optional<QString> DesktopFileDialogs::openFileName(
    QWidget* parent, const QString& title, const QString& filter)
{
    const QString chosen = QFileDialog::getOpenFileName(parent, title, QString(), filter);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

bool DesktopConfirmations::confirm(QWidget* parent, const ConfirmationRequest& request)
{
    QMessageBox box(QMessageBox::Warning, request.title, request.message, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* action = box.addButton(uiText(request.confirmTitle),
        request.isDestructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == action;
}

}  // namespace kaplo
