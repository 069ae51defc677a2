#include "Views/Shell/CelebrationAndUndoBanners.h"

#include "Views/Look/Announcement.h"
#include "Views/Look/ButtonStyles.h"
#include "Views/Look/KaploLottieBadge.h"
#include "Views/Look/LineLimitedLabel.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kaplo {

namespace {

// Room around a card for its shadow: the blur on every side, and the offset below.
QMargins shadowRoom(int radius, int offset)
{
    return { radius, radius, radius, radius + offset };
}

constexpr int celebrationShadowRadius = 14;
constexpr int celebrationShadowOffset = 5;
constexpr int toastShadowRadius = 12;
constexpr int toastShadowOffset = 4;
// Past these widths a title or a toast text wraps.
constexpr int celebrationTextWidth = 300;
constexpr int toastTextWidth = 460;

// A label as wide as its text up to `limit`, on one line; a longer text wraps at `limit`. The label
// measures the one line itself, as it paints it: a width taken from the bare advance of the text
// can come out a pixel short and break the line needlessly.
void setWrappingText(QLabel& label, const QString& text, int limit)
{
    label.setText(text);
    label.setWordWrap(false);
    const int natural = label.sizeHint().width();
    label.setWordWrap(natural > limit);
    label.setFixedWidth(std::min(natural, limit));
}

QToolButton* dismissButton(TextStyle style, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(symbolIcon(QStringLiteral("xmark"), Theme::secondary()));
    const int side = QFontMetrics(Theme::font(style, QFont::DemiBold)).height();
    button->setIconSize(QSize(side, side));
    button->setAccessibleName(QCoreApplication::translate("kaplo::CelebrationAndUndoBanners", "Dismiss"));
    button->setToolTip(QCoreApplication::translate("kaplo::CelebrationAndUndoBanners", "Dismiss"));
    button->setCursor(Qt::ArrowCursor);
    return button;
}

// One pass of a box blur of `radius` over the alpha of each row (or, transposed, each column).
void boxBlurAlpha(QImage& image, int radius, bool columns)
{
    const int length = columns ? image.height() : image.width();
    const int lines = columns ? image.width() : image.height();
    QList<int> alphas(length);
    for (int line = 0; line < lines; ++line) {
        const auto pixel = [&](int at) -> QRgb& {
            return reinterpret_cast<QRgb*>(image.scanLine(columns ? at : line))[columns ? line : at];
        };
        for (int at = 0; at < length; ++at)
            alphas[at] = qAlpha(pixel(at));
        int sum = 0;
        for (int at = 0; at < std::min(radius, length); ++at)
            sum += alphas[at];
        for (int at = 0; at < length; ++at) {
            if (at + radius < length)
                sum += alphas[at + radius];
            if (at - radius - 1 >= 0)
                sum -= alphas[at - radius - 1];
            pixel(at) = qRgba(0, 0, 0, sum / (2 * radius + 1));
        }
    }
}

// The card's shadow: its shape filled, moved down by `offset` and blurred by `radius` (three box
// passes come close to a Gaussian), over the whole widget.
QImage blurredShadow(const QSize& size, const QPainterPath& card, int radius, qreal opacity, int offset)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(card.translated(0, offset), QColor(0, 0, 0, qRound(255 * opacity)));
    }
    const int passRadius = std::max(1, radius / 3);
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurAlpha(image, passRadius, false);
        boxBlurAlpha(image, passRadius, true);
    }
    return image;
}

void paintCard(
    QWidget& widget, const QPainterPath& card, qreal shadowOpacity, int shadowRadius, int shadowOffset)
{
    QPainter painter(&widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(0, 0, blurredShadow(widget.size(), card, shadowRadius, shadowOpacity, shadowOffset));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::material());
    painter.drawPath(card);
    painter.setPen(QPen(withOpacity(Theme::primary(), 0.12), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(card);
}

QPainterPath roundedCard(const QRect& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    return path;
}

}  // namespace

CelebrationOverlayBanner::CelebrationOverlayBanner(QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
    , m_subtitle(new LineLimitedLabel(1, this))
    , m_close(dismissButton(TextStyle::caption2, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setFont(Theme::font(TextStyle::callout, QFont::DemiBold));
    m_subtitle->setFont(Theme::font(TextStyle::caption));
    m_subtitle->setMaximumWidth(celebrationTextWidth);
    setForeground(*m_subtitle, Theme::secondary());
    connect(m_close, &QToolButton::clicked, this, &CelebrationOverlayBanner::dismissRequested);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);

    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    row->setContentsMargins(
        shadowRoom(celebrationShadowRadius, celebrationShadowOffset) + QMargins(14, 10, 14, 10));
    row->addLayout(texts);
    row->addWidget(m_close, 0, Qt::AlignVCenter);
    row->setSizeConstraint(QLayout::SetFixedSize);
}

KaploLottieAsset CelebrationOverlayBanner::animation(MailStore::CelebrationKind kind)
{
    switch (kind) {
    case MailStore::CelebrationKind::deskClear:
    case MailStore::CelebrationKind::receptionClear:
        return KaploLottieAsset::confettiBurst;
    case MailStore::CelebrationKind::mailSent:
        return KaploLottieAsset::mailSent;
    case MailStore::CelebrationKind::trayRouted:
        return KaploLottieAsset::trayRouted;
    }
    return KaploLottieAsset::confettiBurst;
}

void CelebrationOverlayBanner::setCelebration(const MailStore::CelebrationBanner& celebration)
{
    // A fresh badge per banner, so that each celebration plays its animation from the start.
    delete m_badge;
    m_badge = new KaploLottieBadge(animation(celebration.kind), LottieLoopMode::playOnce, 48, this);
    static_cast<QHBoxLayout*>(layout())->insertWidget(0, m_badge, 0, Qt::AlignVCenter);
    setWrappingText(*m_title, celebration.title, celebrationTextWidth);
    m_subtitle->setText(celebration.subtitle);
    if (isVisible())
        m_badge->show();
}

QRect CelebrationOverlayBanner::cardRect() const
{
    return rect() - shadowRoom(celebrationShadowRadius, celebrationShadowOffset);
}

void CelebrationOverlayBanner::paintEvent(QPaintEvent*)
{
    paintCard(*this, roundedCard(cardRect(), 14), 0.16, celebrationShadowRadius, celebrationShadowOffset);
}

UndoToastBanner::UndoToastBanner(QWidget* parent)
    : QWidget(parent)
    , m_message(new QLabel(this))
    , m_undo(new QPushButton(tr("Undo"), this))
    , m_close(dismissButton(TextStyle::caption, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* check = new QLabel(this);
    const int side = QFontMetrics(Theme::font(TextStyle::body)).height();
    check->setPixmap(symbolIcon(QStringLiteral("checkmark.circle.fill"), Theme::green()).pixmap(side, side));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setFont(Theme::font(TextStyle::callout, QFont::Medium));
    m_undo->setObjectName(QStringLiteral("undoToastUndo"));
    makeProminent(*m_undo);
    m_undo->setFont(Theme::font(TextStyle::footnote));
    connect(m_undo, &QPushButton::clicked, this, &UndoToastBanner::undoRequested);
    connect(m_close, &QToolButton::clicked, this, &UndoToastBanner::dismissRequested);
    // Heard as an alert when it appears; a screen reader's user then Tabs to Undo, and the toast waits.
    makeAnnouncing(*this, AnnouncementUrgency::alert);
    m_undo->setFocusPolicy(Qt::StrongFocus);
    m_close->setFocusPolicy(Qt::StrongFocus);
    m_undo->installEventFilter(this);
    m_close->installEventFilter(this);

    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    row->setContentsMargins(shadowRoom(toastShadowRadius, toastShadowOffset) + QMargins(14, 9, 14, 9));
    row->addWidget(check, 0, Qt::AlignVCenter);
    row->addWidget(m_message, 0, Qt::AlignVCenter);
    row->addWidget(m_undo, 0, Qt::AlignVCenter);
    row->addWidget(m_close, 0, Qt::AlignVCenter);
    row->setSizeConstraint(QLayout::SetFixedSize);
}

void UndoToastBanner::setMessage(const QString& message)
{
    setWrappingText(*m_message, message, toastTextWidth);
}

void UndoToastBanner::setOffersUndo(bool offersUndo)
{
    m_undo->setVisible(offersUndo);
}

QString UndoToastBanner::message() const
{
    return m_message->text();
}

bool UndoToastBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        Q_EMIT keyboardHeld(true);
    else if (event->type() == QEvent::FocusOut && !isAncestorOf(QApplication::focusWidget()))
        Q_EMIT keyboardHeld(false);
    return QWidget::eventFilter(watched, event);
}

QRect UndoToastBanner::cardRect() const
{
    return rect() - shadowRoom(toastShadowRadius, toastShadowOffset);
}

void UndoToastBanner::paintEvent(QPaintEvent*)
{
    const QRect card = cardRect();
    paintCard(*this, roundedCard(card, card.height() / 2.0), 0.14, toastShadowRadius, toastShadowOffset);
}

}  // namespace kaplo
