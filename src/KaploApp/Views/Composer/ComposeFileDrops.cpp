#include "Views/Composer/ComposeFileDrops.h"

#include "Views/Composer/ComposeModel.h"
#include "Views/Composer/ComposeView.h"
#include "Views/Composer/RichComposeTextView.h"

#include <QBuffer>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>
#include <QUuid>

namespace kaplo {

namespace {

QString newIdentity()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

ComposeInlineImage makeInlineImage(QString filename, QString mimeType, QByteArray data, QImage picture)
{
    OutgoingAttachment part;
    part.id = newIdentity();
    part.filename = std::move(filename);
    part.mimeType = std::move(mimeType);
    part.data = std::move(data);
    // Unique in the message and free of the characters a Content-ID may not hold.
    part.contentID = part.id.toLower() + QStringLiteral("@fennowick");
    return { std::move(part), std::move(picture) };
}

}  // namespace

QStringList localFilesIn(const QMimeData& data)
{
    if (!data.hasUrls())
        return {};
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}

std::optional<ComposeInlineImage> inlineImageFromFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > ComposeModel::maximumAttachmentBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    const QMimeType type = QMimeDatabase().mimeTypeForFileNameAndData(info.fileName(), data);
    if (!type.name().startsWith(QLatin1String("image/")))
        return std::nullopt;
    const QImage picture = QImage::fromData(data);
    if (picture.isNull())
        return std::nullopt;
    return makeInlineImage(info.fileName(), type.name(), data, picture);
}

std::optional<ComposeInlineImage> inlineImageFromPicture(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG") || data.size() > ComposeModel::maximumAttachmentBytes)
        return std::nullopt;
    return makeInlineImage(QStringLiteral("image.png"), QStringLiteral("image/png"), data, picture);
}

ComposeFileDrops::ComposeFileDrops(ComposeView& view)
    : QObject(&view)
    , m_view(view)
{
    view.setAcceptDrops(true);
    view.installEventFilter(this);
    for (QWidget* part : view.findChildren<QWidget*>()) {
        if (part->acceptDrops())
            part->installEventFilter(this);
    }
}

bool ComposeFileDrops::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (localFilesIn(*drag->mimeData()).isEmpty())
            return false;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        QStringList files = localFilesIn(*drop->mimeData());
        if (files.isEmpty())
            return false;
        RichComposeTextView& editor = m_view.editor();
        if (watched == editor.viewport()) {
            editor.setTextCursor(editor.cursorForPosition(drop->position().toPoint()));
            files = editor.inlineImageFiles(files);
        }
        if (!files.isEmpty())
            m_view.attachFiles(files);
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

}  // namespace kaplo
