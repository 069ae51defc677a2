#include "Views/Look/LineLimitedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace kaplo {

namespace {

// Wider than any line a single-line label needs to show whole.
constexpr int unlimitedWidth = 100'000;

}  // namespace

LineLimitedLabel::LineLimitedLabel(int maxLines, QWidget* parent)
    : QWidget(parent)
    , m_maxLines(std::max(1, maxLines))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void LineLimitedLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QStringList LineLimitedLabel::visibleLines() const
{
    return linesFor(width());
}

QStringList LineLimitedLabel::linesFor(int width) const
{
    QStringList lines;
    if (m_text.isEmpty() || width <= 0)
        return lines;
    const QFontMetrics metrics(font());
    // Line breaks in the text count as breaks; the layout wants them as line separators.
    QString laidOut = m_text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const bool last = lines.size() + 1 == m_maxLines;
        if (last && line.textStart() + line.textLength() < laidOut.size()) {
            // Whatever does not fit goes into the last line, which ends in an ellipsis. A rest that
            // would fit on one line was cut by a line break: the line itself takes the ellipsis.
            QString rest = laidOut.mid(line.textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            const QString elided = metrics.elidedText(rest, Qt::ElideRight, width);
            const QString own = laidOut.mid(line.textStart(), line.textLength()).trimmed();
            lines.append(elided == rest ? metrics.elidedText(own + QStringLiteral("…"), Qt::ElideRight, width)
                                        : elided);
            break;
        }
        lines.append(laidOut.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

int LineLimitedLabel::heightForWidth(int width) const
{
    const int lineCount = std::max<qsizetype>(1, linesFor(width).size());
    return lineCount * QFontMetrics(font()).lineSpacing();
}

QSize LineLimitedLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int singleLineWidth = metrics.horizontalAdvance(m_text.section(QLatin1Char('\n'), 0, 0));
    const int width = std::min(singleLineWidth + 1, m_maxLines == 1 ? unlimitedWidth : 360);
    return { width, heightForWidth(width) };
}

QSize LineLimitedLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(font());
    return { metrics.horizontalAdvance(QStringLiteral("Ww…")), metrics.lineSpacing() };
}

void LineLimitedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    const int lineHeight = QFontMetrics(font()).lineSpacing();
    const QStringList lines = linesFor(width());
    const int top = std::max(0, (height() - static_cast<int>(lines.size()) * lineHeight) / 2);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QRect lineRect(0, top + static_cast<int>(index) * lineHeight, width(), lineHeight);
        painter.drawText(lineRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lines[index]);
    }
}

void LineLimitedLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

}  // namespace kaplo
