#include "Views/Desk/CorrespondenceRow.h"

#include "Models/CorrespondenceAnalyzer.h"
#include "Models/MemberNames.h"
#include "Views/Look/SmartDateFormatter.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace kaplo {

namespace {

constexpr int rowInset = 10;  // the row's content from the list's edges
constexpr int dotSide = 8;
constexpr int dotTopPadding = 5;
constexpr int dotSpacing = 9;
constexpr int topLineSpacing = 6;
constexpr int minimumSenderGap = 4;
constexpr int badgeSpacing = 6;
constexpr int badgeSymbolSpacing = 3;
constexpr int noteSymbolSpacing = 4;
constexpr int noteMaxLines = 2;
// A row without content (the list's own controls) is drawn by a widget of its own.
constexpr int otherRowHeight = 40;

int verticalPadding(bool compact)
{
    return compact ? 4 : 6;
}

int stackSpacing(bool compact)
{
    return compact ? 3 : 5;
}

std::optional<RowNote> noteLine(const EmailMessage& message)
{
    const std::optional<QString>& statusNote = message.workflow.statusNote;
    RowNote note { statusNote.value_or(message.snippet), statusNote.has_value() };
    // A status note that is present but empty hides the line, whatever the snippet says.
    if (note.text.isEmpty())
        return std::nullopt;
    return note;
}

bool showsAmount(
    const CorrespondenceWorkflow& workflow, const MailStore& store, const SidebarDestination& destination)
{
    if (!workflow.extractedAmount)
        return false;
    if (const std::optional<DeskTray> tray = store.tray(workflow.trayID);
        tray && (tray->kind == TrayKind::invoice || tray->kind == TrayKind::order))
        return true;
    return destination == SidebarDestination::deskGlobalStatus(WorkflowStatus::actionRequired);
}

QColor statusColor(WorkflowStatus status)
{
    switch (status) {
    case WorkflowStatus::actionRequired:
        return Theme::actionRequired();
    case WorkflowStatus::waitingOn:
        return Theme::waitingOn();
    case WorkflowStatus::deferred:
        return Theme::deferred();
    }
    Q_UNREACHABLE();
}

RowBadge capsule(RowBadge::Kind kind, QString text, QString symbol, QColor color, double fillOpacity,
    int horizontalPadding, int verticalPadding)
{
    return RowBadge { kind, std::move(text), std::move(symbol), RowBadge::Look::capsule, color, fillOpacity,
        horizontalPadding, verticalPadding, std::nullopt };
}

RowBadge plain(RowBadge::Kind kind, QString text, QString symbol = {})
{
    return RowBadge { kind, std::move(text), std::move(symbol), RowBadge::Look::plain, QColor(), 0, 0, 0,
        std::nullopt };
}

std::optional<RowBadge> suggestionBadge(const EmailMessage& message, const MailStore& store)
{
    const CorrespondenceAnalysis analysis
        = CorrespondenceAnalyzer::analyze(message.subject, message.snippet, std::nullopt);
    const std::optional<DeskTray> tray = store.tray(store.resolvedTrayID(analysis.suggestedTrayID));
    if (!tray)
        return std::nullopt;
    RowBadge badge = capsule(RowBadge::Kind::suggestedTray, QStringLiteral("→ ") + tray->name, tray->iconName,
        colorFromHex(tray->colorHex), 0.14, 7, 3);
    badge.trayID = tray->id;
    return badge;
}

QList<RowBadge> badges(const EmailMessage& message, const MailStore& store,
    const SidebarDestination& destination, const SmartDateFormatter& dates)
{
    const CorrespondenceWorkflow& workflow = message.workflow;
    const SidebarDestination::Kind shown = destination.kind();
    QList<RowBadge> badges;
    if (shown == SidebarDestination::Kind::reception) {
        if (std::optional<RowBadge> suggestion = suggestionBadge(message, store))
            badges.append(*suggestion);
    } else if (workflow.environment == CorrespondenceEnvironment::desk) {
        badges.append(capsule(
            RowBadge::Kind::status, title(workflow.status), {}, statusColor(workflow.status), 0.14, 7, 2));
    }
    if (shown == SidebarDestination::Kind::deskGlobalStatus
        || shown == SidebarDestination::Kind::filingCabinet) {
        if (const std::optional<DeskTray> tray = store.tray(workflow.trayID)) {
            badges.append(shown == SidebarDestination::Kind::deskGlobalStatus
                    ? capsule(RowBadge::Kind::tray, tray->name, tray->iconName, colorFromHex(tray->colorHex),
                        0.12, 7, 2)
                    : plain(RowBadge::Kind::tray, tray->name, tray->iconName));
        }
    }
    if (const std::optional<QString> assignee = shownAssigneeName(workflow)) {
        badges.append(capsule(
            RowBadge::Kind::assignee, *assignee, QStringLiteral("person.fill"), Theme::purple(), 0.14, 6, 2));
    } else if (workflow.visibility == CorrespondenceVisibility::sharedOnDesk) {
        badges.append(
            capsule(RowBadge::Kind::shared, QCoreApplication::translate("kaplo::CorrespondenceRow", "Shared"),
                QStringLiteral("person.2.fill"), Theme::indigo(), 0.12, 6, 2));
    } else if (store.activeDesk().isShared || store.deskMembers().size() >= 2) {
        badges.append(plain(RowBadge::Kind::privacy,
            QCoreApplication::translate("kaplo::CorrespondenceRow", "Private"), QStringLiteral("lock.fill")));
    }
    if (const std::optional<BusinessWorkspace> workspace = store.workspace(workflow.workspaceID)) {
        badges.append(capsule(
            RowBadge::Kind::workspace, workspace->name, {}, colorFromHex(workspace->colorHex), 0.12, 6, 2));
    }
    if (workflow.reminderDate && workflow.status == WorkflowStatus::deferred) {
        badges.append(plain(
            RowBadge::Kind::reminder, dates.shortString(*workflow.reminderDate), QStringLiteral("bell")));
    }
    if (workflow.extractedReference)
        badges.append(plain(RowBadge::Kind::reference, *workflow.extractedReference));
    return badges;
}

QFont sized(TextStyle style, double points, QFont::Weight weight)
{
    QFont font = Theme::font(style, weight);
    font.setPointSizeF(Theme::font(TextStyle::body).pointSizeF() * points / 13.0);
    return font;
}

}  // namespace

QString senderDisplayText(const EmailMessage& message)
{
    const EmailAddress sender = message.primarySender();
    return sender.name && !sender.name->isEmpty() ? *sender.name : sender.address;
}

QString CorrespondenceRowContent::accessibleText() const
{
    QStringList parts { sender, subject, date };
    const int messages = static_cast<int>(conversationCount);
    if (messages > 1)
        parts.append(
            QCoreApplication::translate("kaplo::CorrespondenceRow", "%n message(s)", nullptr, messages));
    if (isUnread)
        //: read out after a message's sender, subject and date
        parts.append(QCoreApplication::translate("kaplo::CorrespondenceRow", "unread"));
    if (isFlagged)
        parts.append(QCoreApplication::translate("kaplo::CorrespondenceRow", "starred"));
    if (hasAttachments)
        parts.append(QCoreApplication::translate("kaplo::CorrespondenceRow", "with attachments"));
    // The badges say where the message stands; the suggested tray is a button, not a state.
    for (const RowBadge& badge : badges)
        if (badge.kind != RowBadge::Kind::suggestedTray)
            parts.append(badge.text);
    return parts.join(QStringLiteral(", "));
}

const RowBadge* CorrespondenceRowContent::suggestion() const
{
    const auto found = std::find_if(badges.cbegin(), badges.cend(),
        [](const RowBadge& badge) { return badge.kind == RowBadge::Kind::suggestedTray; });
    return found == badges.cend() ? nullptr : &*found;
}

CorrespondenceRowContent correspondenceRowContent(const EmailMessage& message, const MailStore& store,
    const SidebarDestination& destination, bool compact, const SmartDateFormatter& dates)
{
    CorrespondenceRowContent content;
    content.messageID = message.id();
    content.isUnread = !message.isRead;
    content.sender = senderDisplayText(message);
    if (showsAmount(message.workflow, store, destination))
        content.amount = message.workflow.extractedAmount;
    content.hasAttachments = message.hasAttachments;
    content.isFlagged = message.isFlagged;
    content.date = dates.shortString(message.date);
    content.subject = message.subject;
    if (!compact)
        content.note = noteLine(message);
    content.badges = badges(message, store, destination, dates);
    content.compact = compact;
    content.conversationCount = store.conversationCount(content.messageID);
    return content;
}

// --- Painting --------------------------------------------------------------------------------------

CorrespondenceRowDelegate::CorrespondenceRowDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_senderRead(sized(TextStyle::body, 13, QFont::Normal))
    , m_senderUnread(sized(TextStyle::body, 13, QFont::DemiBold))
    , m_subjectRead(sized(TextStyle::body, 12.5, QFont::Normal))
    , m_subjectUnread(sized(TextStyle::body, 12.5, QFont::Medium))
    , m_note(sized(TextStyle::body, 12, QFont::Normal))
    , m_caption(Theme::font(TextStyle::caption))
    , m_captionSemibold(Theme::font(TextStyle::caption, QFont::DemiBold))
    , m_caption2(Theme::font(TextStyle::caption2))
    , m_caption2Medium(Theme::font(TextStyle::caption2, QFont::Medium))
    , m_senderMetrics(m_senderUnread)
    , m_subjectMetrics(m_subjectUnread)
    , m_noteMetrics(m_note)
    , m_captionMetrics(m_caption)
    , m_captionSemiboldMetrics(m_captionSemibold)
    , m_caption2Metrics(m_caption2)
    , m_caption2MediumMetrics(m_caption2Medium)
{
}

int CorrespondenceRowDelegate::noteLineCount(const CorrespondenceRowContent& content, int width) const
{
    if (!content.note)
        return 0;
    const QFontMetrics& metrics = m_noteMetrics;
    int available = width;
    if (content.note->isStatusNote)
        available -= metrics.height() + noteSymbolSpacing;
    const bool oneLine = !content.note->text.contains(QLatin1Char('\n'))
        && metrics.horizontalAdvance(content.note->text) <= available;
    return oneLine ? 1 : noteMaxLines;
}

int CorrespondenceRowDelegate::badgeHeight(const RowBadge& badge) const
{
    const QFontMetrics& metrics
        = badge.look == RowBadge::Look::capsule ? m_caption2MediumMetrics : m_caption2Metrics;
    return metrics.height() + 2 * badge.verticalPadding;
}

int CorrespondenceRowDelegate::badgeWidth(const RowBadge& badge) const
{
    const QFontMetrics& metrics
        = badge.look == RowBadge::Look::capsule ? m_caption2MediumMetrics : m_caption2Metrics;
    // A pixel to spare: the advance is rounded, and eliding measures the text exactly.
    int width = 2 * badge.horizontalPadding + metrics.horizontalAdvance(badge.text) + 1;
    if (!badge.symbol.isEmpty())
        width += metrics.height() + badgeSymbolSpacing;
    return width;
}

CorrespondenceRowGeometry CorrespondenceRowDelegate::geometry(
    const CorrespondenceRowContent& content, const QRect& rect) const
{
    CorrespondenceRowGeometry geometry;
    const int top = rect.top() + verticalPadding(content.compact);
    const int left = rect.left() + rowInset;
    geometry.dot = QRect(left, top + dotTopPadding, dotSide, dotSide);
    const int textLeft = left + dotSide + dotSpacing;
    const int textWidth = std::max(0, rect.right() - rowInset - textLeft + 1);
    const int spacing = stackSpacing(content.compact);

    int y = top;
    geometry.topLine = QRect(textLeft, y, textWidth, m_senderMetrics.height());
    y += geometry.topLine.height() + spacing;
    geometry.subject = QRect(textLeft, y, textWidth, m_subjectMetrics.height());
    y += geometry.subject.height();
    if (const int lines = noteLineCount(content, textWidth)) {
        y += spacing;
        geometry.note = QRect(textLeft, y, textWidth, lines * m_noteMetrics.lineSpacing());
        y += geometry.note.height();
    }
    if (!content.badges.isEmpty()) {
        int height = 0;
        for (const RowBadge& badge : content.badges)
            height = std::max(height, badgeHeight(badge));
        y += spacing;
        geometry.badges = QRect(textLeft, y, textWidth, height);
        int x = textLeft;
        for (const RowBadge& badge : content.badges) {
            const int remaining = geometry.badges.right() + 1 - x;
            const int width = badge.kind == RowBadge::Kind::reference ? std::min(badgeWidth(badge), remaining)
                                                                      : badgeWidth(badge);
            if (width > remaining || width <= 0)
                break;
            const int badgeTop = y + (height - badgeHeight(badge)) / 2;
            geometry.badgeRects.append(QRect(x, badgeTop, width, badgeHeight(badge)));
            x += width + badgeSpacing;
        }
    }
    return geometry;
}

int CorrespondenceRowDelegate::rowHeight(const CorrespondenceRowContent& content, int width) const
{
    // The sum of geometry()'s lines, without placing the badges.
    const int spacing = stackSpacing(content.compact);
    int height = 2 * verticalPadding(content.compact) + m_senderMetrics.height() + spacing
        + m_subjectMetrics.height();
    const int textWidth = std::max(0, width - 2 * rowInset - dotSide - dotSpacing);
    if (const int lines = noteLineCount(content, textWidth))
        height += spacing + lines * m_noteMetrics.lineSpacing();
    int badgesHeight = 0;
    for (const RowBadge& badge : content.badges)
        badgesHeight = std::max(badgesHeight, badgeHeight(badge));
    if (badgesHeight > 0)
        height += spacing + badgesHeight;
    return height;
}

QRect CorrespondenceRowDelegate::suggestionRect(
    const CorrespondenceRowContent& content, const QRect& rect) const
{
    if (content.badges.isEmpty() || content.badges.first().kind != RowBadge::Kind::suggestedTray)
        return {};
    const CorrespondenceRowGeometry layout = geometry(content, rect);
    return layout.badgeRects.isEmpty() ? QRect() : layout.badgeRects.first();
}

QSize CorrespondenceRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* content = index.data(contentRole).value<const CorrespondenceRowContent*>();
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int width = view ? view->viewport()->width() : option.rect.width();
    if (!content)
        return { width, otherRowHeight };
    return { width, rowHeight(*content, width) };
}

void CorrespondenceRowDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* content = index.data(contentRole).value<const CorrespondenceRowContent*>();
    if (!content)
        return;
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorGroup group
        = option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    const QColor primary
        = selected ? option.palette.color(group, QPalette::HighlightedText) : Theme::primary();
    const QColor secondary = selected ? withOpacity(primary, 0.8) : Theme::secondary();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const CorrespondenceRowGeometry layout = geometry(*content, option.rect);
    if (content->isUnread) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(selected ? primary : Theme::accent());
        painter->drawEllipse(layout.dot);
    }
    paintTopLine(*painter, *content, layout.topLine, primary, secondary, selected);

    painter->setFont(content->isUnread ? m_subjectUnread : m_subjectRead);
    painter->setPen(primary);
    painter->drawText(layout.subject, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        painter->fontMetrics().elidedText(content->subject, Qt::ElideRight, layout.subject.width()));

    if (content->note && !layout.note.isNull())
        paintNote(*painter, *content->note, layout.note, primary, secondary);
    for (qsizetype i = 0; i < layout.badgeRects.size(); ++i)
        paintBadge(*painter, content->badges[i], layout.badgeRects[i], secondary, selected);
    painter->restore();
    if (option.state & QStyle::State_HasFocus)
        paintFocusRing(*painter, option.rect, 6, selected ? withOpacity(primary, 0.8) : Theme::accent());
}

void CorrespondenceRowDelegate::paintTopLine(QPainter& painter, const CorrespondenceRowContent& content,
    const QRect& rect, const QColor& primary, const QColor& secondary, bool selected) const
{
    const QFont& senderFont = content.isUnread ? m_senderUnread : m_senderRead;
    const int baseline = rect.top() + QFontMetrics(senderFont).ascent();
    int right = rect.right() + 1;

    // From the trailing edge: the date, the star, the paperclip, the amount; the sender takes the rest.
    const auto drawTrailingText = [&](const QString& text, const QFont& font, const QColor& color) {
        const QFontMetrics metrics(font);
        right -= metrics.horizontalAdvance(text);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QPoint(right, baseline), text);
        right -= topLineSpacing;
    };
    const auto drawTrailingSymbol = [&](const QString& symbol, const QColor& color) {
        const int side = m_caption2Metrics.height();
        right -= side;
        paintSymbol(painter, QRectF(right, baseline - side + 2, side, side), symbol, color);
        right -= topLineSpacing;
    };
    drawTrailingText(content.date, m_caption, content.isUnread && !selected ? Theme::accent() : secondary);
    if (content.conversationCount > 1)
        drawTrailingText(QString::number(content.conversationCount), m_captionSemibold, secondary);
    if (content.isFlagged)
        drawTrailingSymbol(QStringLiteral("star.fill"), Theme::yellow());
    if (content.hasAttachments)
        drawTrailingSymbol(QStringLiteral("paperclip"), secondary);
    if (content.amount)
        drawTrailingText(*content.amount, m_captionSemibold, primary);

    const int senderWidth = std::max(0, right + topLineSpacing - minimumSenderGap - rect.left());
    painter.setFont(senderFont);
    painter.setPen(primary);
    painter.drawText(QPoint(rect.left(), baseline),
        QFontMetrics(senderFont).elidedText(content.sender, Qt::ElideRight, senderWidth));
}

void CorrespondenceRowDelegate::paintNote(QPainter& painter, const RowNote& note, const QRect& rect,
    const QColor& primary, const QColor& secondary) const
{
    const QFontMetrics metrics(m_note);
    QRect textRect = rect;
    if (note.isStatusNote) {
        const int side = m_caption2Metrics.height();
        paintSymbol(painter,
            QRectF(rect.left(), rect.top() + (metrics.lineSpacing() - side) / 2.0, side, side),
            QStringLiteral("note.text"), Theme::orange());
        textRect.setLeft(rect.left() + metrics.height() + noteSymbolSpacing);
    }
    painter.setFont(m_note);
    painter.setPen(note.isStatusNote ? withOpacity(primary, 0.86) : secondary);

    QString text = note.text;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, m_note);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrap);
    layout.beginLayout();
    int y = textRect.top();
    for (int lineIndex = 0; lineIndex < noteMaxLines; ++lineIndex) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(textRect.width());
        QString shown = text.mid(line.textStart(), line.textLength());
        if (lineIndex == noteMaxLines - 1 && line.textStart() + line.textLength() < text.size())
            shown = metrics.elidedText(
                text.mid(line.textStart()).replace(QChar::LineSeparator, QLatin1Char(' ')), Qt::ElideRight,
                textRect.width());
        painter.drawText(QPoint(textRect.left(), y + metrics.ascent()), shown.trimmed());
        y += metrics.lineSpacing();
    }
    layout.endLayout();
}

void CorrespondenceRowDelegate::paintBadge(
    QPainter& painter, const RowBadge& badge, const QRect& rect, const QColor& secondary, bool selected) const
{
    const bool isCapsule = badge.look == RowBadge::Look::capsule;
    const QColor color = isCapsule ? badge.color : secondary;
    if (isCapsule) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect), rect.height() / 2.0, rect.height() / 2.0);
        painter.fillPath(shape,
            withOpacity(selected ? QColor(Qt::white) : badge.color, selected ? 0.85 : badge.fillOpacity));
    }
    const QFont& font = isCapsule ? m_caption2Medium : m_caption2;
    const QFontMetrics metrics(font);
    int x = rect.left() + badge.horizontalPadding;
    if (!badge.symbol.isEmpty()) {
        const int side = metrics.height();
        paintSymbol(painter, QRectF(x, rect.center().y() + 1 - side / 2.0, side, side), badge.symbol, color);
        x += side + badgeSymbolSpacing;
    }
    painter.setFont(font);
    painter.setPen(color);
    const QRect textRect(x, rect.top(), rect.right() + 1 - badge.horizontalPadding - x, rect.height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        metrics.elidedText(badge.text, Qt::ElideRight, textRect.width()));
}

}  // namespace kaplo
