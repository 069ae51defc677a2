#pragma once

#include "Models/DraftModels.h"

#include <QImage>
#include <QObject>
#include <QStringList>

#include <optional>

class QMimeData;

namespace kaplo {

class ComposeView;

// An image the body shows inline: the part that goes beside the HTML under its Content-ID, and the
// picture the editor draws.
struct ComposeInlineImage {
    OutgoingAttachment part;
    QImage picture;
};

// The local files a drag or a paste carries; empty when it carries anything that is not a local file.
[[nodiscard]] QStringList localFilesIn(const QMimeData& data);

// The image in the file, ready to inline; none when the file is no image Qt can draw, cannot be read
// or is larger than the largest attachment.
[[nodiscard]] std::optional<ComposeInlineImage> inlineImageFromFile(const QString& path);
// A picture without a file (copied from a browser or a screenshot tool), sent as a PNG.
[[nodiscard]] std::optional<ComposeInlineImage> inlineImageFromPicture(const QImage& picture);

// Files dragged from the file manager onto any part of a compose window are attached as Attach… does
// (a folder is refused, the other files still attach); image files dropped on the body are inlined
// there instead. Every part of the window that takes drops of its own (the fields, the body) hears of
// file drags here first, so that a path never lands in a field as text.
class ComposeFileDrops final : public QObject {
    Q_OBJECT
public:
    explicit ComposeFileDrops(ComposeView& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ComposeView& m_view;
};

}  // namespace kaplo
