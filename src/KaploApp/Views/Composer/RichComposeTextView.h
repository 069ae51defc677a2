#pragma once

#include <QStringList>
#include <QTextEdit>

class QKeyEvent;
class QMimeData;

namespace kaplo {

class ComposeModel;
class RichComposeController;
struct ComposeInlineImage;

// The composer's body editor. Its characters are always the model's plain body, a list item's with
// "• " in front: typing writes the body, and a body the model changes itself (the prefill, a restored
// draft) replaces the text and its formatting. Pasted or dropped rich text keeps its characters and the
// composer's own formats (bold, italic, underline, web and mail links) only: images and file or remote
// references, which would put local paths or trackers into the sent HTML, are left out. A pasted
// picture or image file is inlined instead, sent beside the HTML as a part of the message.
class RichComposeTextView final : public QTextEdit {
    Q_OBJECT
public:
    RichComposeTextView(ComposeModel& model, RichComposeController& controller, QWidget* parent = nullptr);

    // The characters, a list item's with "• " in front, as the plain body carries them.
    [[nodiscard]] QString plainBody() const;

    // Inlines at the caret those of the files that are images; returns the others.
    QStringList inlineImageFiles(const QStringList& paths);
    void inlineImage(const ComposeInlineImage& image);

protected:
    [[nodiscard]] bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void followModel();
    // Return on an empty list item and Backspace at an item's start end the list there.
    [[nodiscard]] bool endsListItem(const QKeyEvent& event) const;

    ComposeModel& m_model;
    RichComposeController& m_controller;
};

}  // namespace kaplo
