#pragma once

#include "Views/Composer/ComposeModel.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextCharFormat>

#include <optional>

class QTextBlock;
class QTextEdit;

namespace kaplo {

// The composer's formatting commands on its editor, and the body's HTML when a command was used.
// A command with a selection acts on the whole selection as its first character decides (bold on a
// selection that starts bold removes bold everywhere in it); with only a caret it sets the format of
// what is typed next. Every command marks the text as formatted for the rest of the window's life.
class RichComposeController final : public QObject, public ComposeFormattedBody {
    Q_OBJECT
public:
    enum class FontTrait { bold, italic };

    explicit RichComposeController(QObject* parent = nullptr);

    // The editor on screen; a command without one does nothing.
    void setTextView(QTextEdit* view) { m_textView = view; }

    // A command reached the text; never false again.
    [[nodiscard]] bool hasFormatting() const { return m_hasFormatting; }

    void applyFontTrait(FontTrait trait);
    void toggleUnderline();
    // Makes the caret's or the selection's paragraphs a bulleted list, or ends the list there when
    // they are in one already. Return continues the list; Return on an empty item or Backspace at an
    // item's start ends it (the editor's keys).
    void insertBulletItem();
    // Takes `block` out of its list, back to a plain paragraph.
    static void endListItem(const QTextBlock& block);
    // Links the selection, or inserts the label (the address when the label is blank) as a link at the
    // caret. An address without "http://", "https://" or "mailto:" gets "https://"; one that does not
    // parse changes nothing.
    void applyLink(const QString& urlString, const QString& label);

    // Shows the picture at the caret, its HTML naming it by the part's Content-ID ("cid:"), so that the
    // part goes beside the HTML as an inline image. A picture wider than the editor's column is drawn
    // (and sent) at the column's width.
    void insertInlineImage(const OutgoingAttachment& part, const QImage& picture);

    // Between the body tags of the editor's HTML, case aside, without the editor's own style
    // properties; none unless formatted and not empty.
    [[nodiscard]] std::optional<QString> htmlFragmentIfFormatted() const override;

    // The editor's text style: the system font at 13.5 points. Its colour is the palette's, so that the
    // sent HTML names none and reads in the recipient's own colours.
    [[nodiscard]] static QTextCharFormat defaultFormat();
    // The address as typed, trimmed, with "https://" in front unless it names its scheme.
    [[nodiscard]] static QString linkAddress(const QString& urlString);

signals:
    void hasFormattingChanged();

private:
    void markFormatted();

    QPointer<QTextEdit> m_textView;
    bool m_hasFormatting = false;
};

}  // namespace kaplo
