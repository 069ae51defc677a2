#include "Views/Composer/RichComposeTextView.h"

#include "Views/Composer/ComposeFileDrops.h"
#include "Views/Composer/ComposeModel.h"
#include "Views/Composer/RichComposeController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

namespace kaplo {

namespace {

bool isWebOrMailLink(const QString& href)
{
    const QString scheme = QUrl(href).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto");
}

// What a pasted fragment keeps of its format.
QTextCharFormat keptFormat(const QTextCharFormat& pasted)
{
    QTextCharFormat format = RichComposeController::defaultFormat();
    if (pasted.fontWeight() >= QFont::Bold)
        format.setFontWeight(QFont::Bold);
    format.setFontItalic(pasted.fontItalic());
    format.setFontUnderline(pasted.fontUnderline());
    if (pasted.isAnchor() && isWebOrMailLink(pasted.anchorHref())) {
        format.setAnchor(true);
        format.setAnchorHref(pasted.anchorHref());
        format.setForeground(QApplication::palette().color(QPalette::Link));
        format.setFontUnderline(true);
    }
    return format;
}

}  // namespace

RichComposeTextView::RichComposeTextView(
    ComposeModel& model, RichComposeController& controller, QWidget* parent)
    : QTextEdit(parent)
    , m_model(model)
    , m_controller(controller)
{
    setAcceptRichText(true);
    setAutoFormatting(QTextEdit::AutoNone);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    document()->setDocumentMargin(14);
    document()->setDefaultFont(RichComposeController::defaultFormat().font());
    setPlainText(model.bodyText());
    setCurrentCharFormat(RichComposeController::defaultFormat());
    setAccessibleName(tr("Message body"));
    controller.setTextView(this);
    // The model as the context: a window that goes deletes its model before its editor.
    connect(this, &QTextEdit::textChanged, &model, [this] {
        const QString text = plainBody();
        if (text != m_model.bodyText())
            m_model.setBodyText(text);
    });
    connect(&model, &ComposeModel::bodyTextChanged, this, &RichComposeTextView::followModel);
}

QString RichComposeTextView::plainBody() const
{
    QStringList lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // As toPlainText() gives them: a line break within a paragraph is a new line, a fixed space
        // a space.
        // An inline image is no character of the text.
        QString text = block.text()
                           .replace(QChar::LineSeparator, u'\n')
                           .replace(QChar::Nbsp, u' ')
                           .remove(QChar::ObjectReplacementCharacter);
        lines.append(block.textList() ? QStringLiteral("\u2022 ") + text : text);
    }
    return lines.join(u'\n');
}

bool RichComposeTextView::endsListItem(const QKeyEvent& event) const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.currentList() || cursor.hasSelection() || event.modifiers() != Qt::NoModifier)
        return false;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return cursor.block().text().isEmpty();
    case Qt::Key_Backspace:
        return cursor.atBlockStart();
    default:
        return false;
    }
}

void RichComposeTextView::keyPressEvent(QKeyEvent* event)
{
    if (endsListItem(*event)) {
        RichComposeController::endListItem(textCursor().block());
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void RichComposeTextView::followModel()
{
    if (plainBody() == m_model.bodyText())
        return;
    setPlainText(m_model.bodyText());
    setCurrentCharFormat(RichComposeController::defaultFormat());
}

QStringList RichComposeTextView::inlineImageFiles(const QStringList& paths)
{
    QStringList others;
    for (const QString& path : paths) {
        if (const std::optional<ComposeInlineImage> image = inlineImageFromFile(path))
            inlineImage(*image);
        else
            others.append(path);
    }
    return others;
}

void RichComposeTextView::inlineImage(const ComposeInlineImage& image)
{
    m_model.addInlineImage(image.part);
    m_controller.insertInlineImage(image.part, image.picture);
}

bool RichComposeTextView::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasImage() || QTextEdit::canInsertFromMimeData(source);
}

void RichComposeTextView::insertFromMimeData(const QMimeData* source)
{
    if (source->hasImage()) {
        if (const std::optional<ComposeInlineImage> image
            = inlineImageFromPicture(qvariant_cast<QImage>(source->imageData())))
            inlineImage(*image);
        return;
    }
    if (const QStringList files = localFilesIn(*source); !files.isEmpty()) {
        // Copied image files show as pictures; the other files of the same copy leave no path behind
        // in the text. A copy without an image is pasted as the text it also carries.
        if (const QStringList others = inlineImageFiles(files); others.size() < files.size())
            return;
    }
    QTextCursor cursor = textCursor();
    if (!source->hasHtml()) {
        if (source->hasText())
            cursor.insertText(source->text());
        setTextCursor(cursor);
        return;
    }
    QTextDocument pasted;
    pasted.setHtml(source->html());
    cursor.beginEditBlock();
    for (QTextBlock block = pasted.begin(); block.isValid(); block = block.next()) {
        if (block != pasted.begin())
            cursor.insertBlock(QTextBlockFormat());
        if (block.textList())
            cursor.insertText(QStringLiteral("\u2022 "), RichComposeController::defaultFormat());
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isImageFormat())
                continue;
            QString text = fragment.fragment().text();
            text.remove(QChar::ObjectReplacementCharacter);
            cursor.insertText(text, keptFormat(format));
        }
    }
    cursor.endEditBlock();
    setTextCursor(cursor);
    setCurrentCharFormat(RichComposeController::defaultFormat());
    ensureCursorVisible();
}

}  // namespace kaplo
