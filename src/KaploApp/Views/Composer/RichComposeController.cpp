#include "Views/Composer/RichComposeController.h"

#include <QApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFormat>
#include <QTextList>
#include <QUrl>

namespace kaplo {

namespace {

// The format of the first selected character, else of what is typed next.
QTextCharFormat formatInEffect(const QTextEdit& view)
{
    const QTextCursor cursor = view.textCursor();
    if (!cursor.hasSelection())
        return view.currentCharFormat();
    QTextCursor first(view.document());
    first.setPosition(cursor.selectionStart());
    first.setPosition(cursor.selectionStart() + 1, QTextCursor::KeepAnchor);
    return first.charFormat();
}

// Applies `change` to the selection, or to the typing format at a caret.
void applyToSelectionOrTyping(QTextEdit& view, const QTextCharFormat& change)
{
    QTextCursor cursor = view.textCursor();
    if (cursor.hasSelection())
        cursor.mergeCharFormat(change);
    else
        view.mergeCurrentCharFormat(change);
}

// Calls `act` with every block the selection touches, or with the caret's block.
template <typename Act> void forEachSelectedBlock(const QTextCursor& cursor, Act act)
{
    const QTextDocument& document = *cursor.document();
    const QTextBlock last = document.findBlock(cursor.selectionEnd());
    for (QTextBlock block = document.findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        act(block);
        if (block == last)
            break;
    }
}

}  // namespace

RichComposeController::RichComposeController(QObject* parent)
    : QObject(parent)
{
}

QTextCharFormat RichComposeController::defaultFormat()
{
    QTextCharFormat format;
    // 13.5 points where the system's text is 13: a little above the application font.
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() * 13.5 / 13);
    format.setFont(font);
    return format;
}

void RichComposeController::markFormatted()
{
    if (m_hasFormatting)
        return;
    m_hasFormatting = true;
    emit hasFormattingChanged();
}

void RichComposeController::applyFontTrait(FontTrait trait)
{
    if (!m_textView)
        return;
    const QTextCharFormat current = formatInEffect(*m_textView);
    QTextCharFormat change;
    if (trait == FontTrait::bold)
        change.setFontWeight(current.fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
    else
        change.setFontItalic(!current.fontItalic());
    applyToSelectionOrTyping(*m_textView, change);
    markFormatted();
}

void RichComposeController::toggleUnderline()
{
    if (!m_textView)
        return;
    QTextCharFormat change;
    change.setFontUnderline(!formatInEffect(*m_textView).fontUnderline());
    applyToSelectionOrTyping(*m_textView, change);
    markFormatted();
}

void RichComposeController::insertBulletItem()
{
    if (!m_textView)
        return;
    QTextCursor cursor = m_textView->textCursor();
    cursor.beginEditBlock();
    if (cursor.currentList()) {
        forEachSelectedBlock(cursor, [](const QTextBlock& block) { endListItem(block); });
    } else {
        QTextCursor first(m_textView->document());
        first.setPosition(cursor.selectionStart());
        QTextList* list = first.createList(QTextListFormat::ListDisc);
        forEachSelectedBlock(cursor, [list](const QTextBlock& block) {
            if (block.textList() != list)
                list->add(block);
        });
    }
    cursor.endEditBlock();
    markFormatted();
}

void RichComposeController::endListItem(const QTextBlock& block)
{
    if (QTextList* list = block.textList())
        list->remove(block);
    QTextCursor cursor(block);
    QTextBlockFormat format = cursor.blockFormat();
    format.setIndent(0);
    cursor.setBlockFormat(format);
}

QString RichComposeController::linkAddress(const QString& urlString)
{
    const QString text = urlString.trimmed();
    const QString lowered = text.toLower();
    if (lowered.startsWith(QStringLiteral("http://")) || lowered.startsWith(QStringLiteral("https://"))
        || lowered.startsWith(QStringLiteral("mailto:")))
        return text;
    return QStringLiteral("https://") + text;
}

void RichComposeController::applyLink(const QString& urlString, const QString& label)
{
    if (!m_textView)
        return;
    const QString address = linkAddress(urlString);
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return;
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QString::fromUtf8(url.toEncoded()));
    link.setForeground(QApplication::palette().color(QPalette::Link));
    link.setFontUnderline(true);

    QTextCursor cursor = m_textView->textCursor();
    if (cursor.hasSelection()) {
        cursor.mergeCharFormat(link);
    } else {
        // The text typed after the link is plain again.
        const QTextCharFormat typing = m_textView->currentCharFormat();
        QTextCharFormat inserted = defaultFormat();
        inserted.merge(link);
        cursor.insertText(label.trimmed().isEmpty() ? address : label, inserted);
        m_textView->setTextCursor(cursor);
        m_textView->setCurrentCharFormat(typing);
    }
    markFormatted();
}

void RichComposeController::insertInlineImage(const OutgoingAttachment& part, const QImage& picture)
{
    if (!m_textView || !part.contentID || picture.isNull())
        return;
    // About the width of the composer's body column, so that a photo shows whole.
    constexpr int widestShown = 560;
    const QString name = QStringLiteral("cid:") + *part.contentID;
    m_textView->document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    QTextImageFormat format;
    format.setName(name);
    QTextCursor cursor = m_textView->textCursor();
    if (picture.width() > widestShown) {
        format.setWidth(widestShown);
        format.setHeight(static_cast<qreal>(picture.height()) * widestShown / picture.width());
        // A picture as wide as the column gets a line of its own: beside text, the text's line would
        // take the picture's height and stand apart from it.
        if (!cursor.atBlockStart())
            cursor.insertBlock();
    }
    cursor.insertImage(format);
    m_textView->setTextCursor(cursor);
    m_textView->ensureCursorVisible();
    markFormatted();
}

std::optional<QString> RichComposeController::htmlFragmentIfFormatted() const
{
    if (!m_hasFormatting || !m_textView || m_textView->document()->isEmpty())
        return std::nullopt;
    // The editor's own style properties mean nothing to a mail reader.
    static const QRegularExpression editorProperty(QStringLiteral("-qt-[a-z-]+:[^;\"]*;?\\s*"));
    static const QRegularExpression emptyStyle(QStringLiteral(" style=\"\\s*\""));
    const QString html = m_textView->document()->toHtml().remove(editorProperty).remove(emptyStyle);
    static const QRegularExpression bodyStart(
        QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch start = bodyStart.match(html);
    const qsizetype end = html.indexOf(QStringLiteral("</body>"), 0, Qt::CaseInsensitive);
    if (!start.hasMatch() || end < 0)
        return html;
    return html.mid(start.capturedEnd(), end - start.capturedEnd());
}

}  // namespace kaplo
