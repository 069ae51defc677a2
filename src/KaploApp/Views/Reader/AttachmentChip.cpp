#include "Views/Reader/AttachmentChip.h"

#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"
#include "Views/Reader/AttachmentFiles.h"
#include "Views/Reader/MailViewServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace kaplo {

namespace {

bool isPreviewableText(const QString& mimeType)
{
    const QString type = mimeType.toLower();
    return type.startsWith(u"text/") || type == u"application/json" || type == u"application/xml";
}

// Shows an image or a text in a dialog of the app; nothing of the attachment runs or loads.
void showPreview(const EmailAttachment& attachment, const QImage& image, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(attachment.filename.isEmpty()
            ? QCoreApplication::translate("kaplo::AttachmentChip", "Preview")
            : attachment.filename);
    auto* column = new QVBoxLayout(&dialog);
    if (!image.isNull()) {
        auto* picture = new QLabel(&dialog);
        picture->setPixmap(QPixmap::fromImage(image));
        auto* scroll = new QScrollArea(&dialog);
        scroll->setWidget(picture);
        scroll->setAlignment(Qt::AlignCenter);
        column->addWidget(scroll);
    } else {
        auto* text = new QPlainTextEdit(&dialog);
        text->setReadOnly(true);
        text->setPlainText(QString::fromUtf8(*attachment.data));
        column->addWidget(text);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    column->addWidget(buttons);
    dialog.resize(720, 540);
    dialog.exec();
}

}  // namespace

AttachmentChip::AttachmentChip(EmailAttachment attachment, AttachmentServices services, QWidget* parent)
    : QWidget(parent)
    , attachment_(std::move(attachment))
    , services_(std::move(services))
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(attachment_.filename);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);

    auto* icon = new QLabel(this);
    icon->setPixmap(symbolIcon(iconName(attachment_.mimeType), Theme::secondary()).pixmap(16, 16));
    row->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* name = new QLabel(attachment_.filename, this);
    name->setFont(Theme::font(TextStyle::caption, QFont::Medium));
    name->setObjectName(QStringLiteral("attachmentName"));
    auto* size = new QLabel(sizeText(attachment_.sizeBytes), this);
    size->setFont(Theme::font(TextStyle::caption2));
    size->setObjectName(QStringLiteral("attachmentSize"));
    setForeground(*size, Theme::secondary());
    texts->addWidget(name);
    texts->addWidget(size);
    row->addLayout(texts);

    menuButton_ = new QToolButton(this);
    menuButton_->setAutoRaise(true);
    menuButton_->setIcon(symbolIcon(QStringLiteral("arrow.down.circle"), Theme::secondary()));
    menuButton_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton_);
    menu->addAction(tr("Preview"), this, &AttachmentChip::preview);
    menu->addAction(tr("Open in Default App"), this, &AttachmentChip::openInDefaultApp);
    menu->addAction(tr("Save As…"), this, &AttachmentChip::saveAs);
    menuButton_->setMenu(menu);
    row->addWidget(menuButton_);
}

QString AttachmentChip::iconName(const QString& mimeType)
{
    const QString type = mimeType.toLower();
    if (type.startsWith(u"image/"))
        return QStringLiteral("photo");
    if (type.contains(u"pdf"))
        return QStringLiteral("doc.richtext");
    // A 7z archive ("application/x-7z-compressed") names neither word and is an archive all the same.
    if (type.contains(u"zip") || type.contains(u"archive") || type.contains(u"7z"))
        return QStringLiteral("doc.zipper");
    if (type.startsWith(u"audio/"))
        return QStringLiteral("waveform");
    if (type.startsWith(u"video/"))
        return QStringLiteral("film");
    return QStringLiteral("doc");
}

QString AttachmentChip::sizeText(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

void AttachmentChip::preview()
{
    if (!attachment_.data)
        return;
    if (attachment_.mimeType.startsWith(u"image/", Qt::CaseInsensitive)) {
        const QImage image = QImage::fromData(*attachment_.data);
        if (!image.isNull()) {
            showPreview(attachment_, image, window());
            return;
        }
    }
    if (isPreviewableText(attachment_.mimeType)) {
        showPreview(attachment_, {}, window());
        return;
    }
    openInDefaultApp();
}

void AttachmentChip::openInDefaultApp()
{
    if (!attachment_.data || !services_.files)
        return;
    if (couldRunAProgram(attachment_.filename, *attachment_.data)) {
        services_.dialogs->showMessage(window(), tr("Attachment Not Opened"),
            tr("“%1” was not opened because it could run a program on this computer. Save it and "
               "open it yourself only if you trust the sender.")
                .arg(sanitizedAttachmentName(attachment_.filename)));
        return;
    }
    const std::optional<QString> copy = services_.files->writeCopy(attachment_);
    if (!copy) {
        services_.dialogs->showMessage(window(), tr("Attachment Not Opened"),
            tr("Could not open “%1”: no copy of it could be written in %2.")
                .arg(sanitizedAttachmentName(attachment_.filename), services_.files->path()));
        return;
    }
    if (!services_.opener->openUrl(QUrl::fromLocalFile(*copy))) {
        services_.dialogs->showMessage(window(), tr("Attachment Not Opened"),
            tr("No program on this computer opens “%1”. Save it and open it with a program of "
               "your choice.")
                .arg(sanitizedAttachmentName(attachment_.filename)));
    }
}

void AttachmentChip::saveAs()
{
    if (!attachment_.data)
        return;
    // Where the desktop keeps what comes from elsewhere, made when missing as a download makes it, so
    // that the dialog opens in a folder that exists.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::homePath();
    const std::optional<QString> path = services_.dialogs->chooseSaveFile(
        window(), QDir(folder).filePath(sanitizedAttachmentName(attachment_.filename)), QString());
    if (!path)
        return;
    if (const std::optional<QString> failure = writeUserFile(*path, *attachment_.data))
        services_.dialogs->showMessage(window(), tr("Attachment Not Saved"), *failure);
}

void AttachmentChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(shape, Theme::controlBackground());
    painter.setPen(QPen(withOpacity(Theme::primary(), 0.1), 1));
    painter.drawPath(shape);
}

QMimeData* AttachmentChip::makeFileDragData() const
{
    if (!services_.files)
        return nullptr;
    const std::optional<QString> copy = services_.files->writeCopy(attachment_);
    if (!copy)
        return nullptr;
    auto* data = new QMimeData;
    data->setUrls({ QUrl::fromLocalFile(*copy) });
    return data;
}

void AttachmentChip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressedAt_ = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void AttachmentChip::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedAt_ || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - *pressedAt_).manhattanLength() < QApplication::startDragDistance())
        return;
    pressedAt_.reset();
    QMimeData* data = makeFileDragData();
    if (!data) {
        if (attachment_.data)
            services_.dialogs->showMessage(window(), tr("Attachment Not Copied"),
                tr("Could not drag “%1” out: no copy of it could be written in %2.")
                    .arg(sanitizedAttachmentName(attachment_.filename),
                        services_.files ? services_.files->path() : QDir::tempPath()));
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(grab());
    drag->setHotSpot(event->position().toPoint());
    drag->exec(Qt::CopyAction);
}

void AttachmentChip::mouseReleaseEvent(QMouseEvent* event)
{
    const bool clicked = pressedAt_.has_value();
    pressedAt_.reset();
    if (clicked && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        preview();
}

}  // namespace kaplo
