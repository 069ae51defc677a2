#pragma once

#include <QTextEdit>

class QMimeData;

namespace kaplo {

class ComposeModel;
class RichComposeController;

// The composer's body editor. Its characters are always the model's plain body: typing writes the
// body, and a body the model changes itself (the prefill, a restored draft) replaces the text and its
// formatting. Pasted or dropped rich text keeps its characters and the composer's own formats (bold,
// italic, underline, web and mail links) only: images and file or remote references, which would put
// local paths or trackers into the sent HTML, are left out.
class RichComposeTextView final : public QTextEdit {
    Q_OBJECT
public:
    RichComposeTextView(ComposeModel& model, RichComposeController& controller, QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;

private:
    void followModel();

    ComposeModel& m_model;
};

}  // namespace kaplo
