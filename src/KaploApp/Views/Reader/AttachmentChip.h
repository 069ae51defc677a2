#pragma once

#include "Models/MessageModels.h"

#include <QWidget>

#include <QPoint>

#include <memory>
#include <optional>

class QMimeData;
class QToolButton;

namespace kaplo {

class AttachmentFiles;
class DialogService;
class UrlOpener;

// What an attachment chip reaches outside itself.
struct AttachmentServices {
    std::shared_ptr<UrlOpener> opener;  // opens a private copy with the desktop's default application
    std::shared_ptr<DialogService> dialogs;
    AttachmentFiles* files = nullptr;  // where private copies go
};

// One attachment of the reader's attachments bar: its icon, name and size, and a menu to preview it,
// open it with the default application or save it. A click on the chip previews it; dragged to a
// folder (the file manager, the desktop) it lands there as a file under its own name. Nothing that
// could run a program is ever opened.
class AttachmentChip final : public QWidget {
    Q_OBJECT
public:
    AttachmentChip(EmailAttachment attachment, AttachmentServices services, QWidget* parent = nullptr);

    [[nodiscard]] const EmailAttachment& attachment() const { return attachment_; }
    [[nodiscard]] QToolButton* menuButton() const { return menuButton_; }

    // The symbol of a MIME type: "photo", "doc.richtext", "doc.zipper", "waveform", "film" or "doc".
    [[nodiscard]] static QString iconName(const QString& mimeType);
    // The size in decimal multiples of 1,000 bytes with one decimal, as file managers show it.
    [[nodiscard]] static QString sizeText(qint64 bytes);

    // The menu's actions.
    void preview();
    void openInDefaultApp();
    void saveAs();

    // What a drag of the chip offers: a private copy of the file (see AttachmentFiles), by its address.
    // Null when the attachment has no data or no copy could be written.
    [[nodiscard]] QMimeData* makeFileDragData() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    EmailAttachment attachment_;
    AttachmentServices services_;
    QToolButton* menuButton_ = nullptr;
    // Where the left button went down, while it is down and no drag started.
    std::optional<QPoint> pressedAt_;
};

}  // namespace kaplo
