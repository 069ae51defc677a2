#include "Views/Reader/MessageFileWindow.h"

#include "IMAP/MessageFile.h"
#include "Views/Look/SmartDateFormatter.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"
#include "Views/Reader/HTMLMailWebView.h"
#include "Views/Reader/MailViewServices.h"
#include "Views/Reader/WebEngineSandbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kaplo {

namespace {

QString addressList(const QList<EmailAddress>& addresses)
{
    QStringList texts;
    for (const EmailAddress& address : addresses)
        texts.append(address.formatted());
    return texts.join(QStringLiteral(", "));
}

QLabel* headerLine(const QString& label, const QString& value, QWidget* parent)
{
    auto* line = new QLabel(
        QStringLiteral("<b>%1</b> %2").arg(label.toHtmlEscaped(), value.toHtmlEscaped()), parent);
    line->setTextFormat(Qt::RichText);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->setWordWrap(true);
    line->setFont(Theme::font(TextStyle::callout));
    return line;
}

}  // namespace

MessageFileWindow::MessageFileWindow(EmailMessage message, AttachmentServices services, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , message_(std::move(message))
    , services_(std::move(services))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(message_.subject);
    setObjectName(QStringLiteral("messageFileWindow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    banner_ = new QWidget(this);
    banner_->setObjectName(QStringLiteral("remoteImagesBanner"));
    auto* bannerRow = new QHBoxLayout(banner_);
    bannerRow->setContentsMargins(18, 6, 18, 6);
    auto* shield = new QLabel(banner_);
    shield->setPixmap(
        symbolIcon(QStringLiteral("shield.lefthalf.filled"), Theme::secondary()).pixmap(16, 16));
    bannerRow->addWidget(shield);
    bannerRow->addWidget(new QLabel(tr("Remote images are blocked to protect your privacy."), banner_), 1);
    auto* loadImages = new QPushButton(tr("Load Images"), banner_);
    loadImages->setAutoDefault(false);
    bannerRow->addWidget(loadImages);
    banner_->setVisible(message_.htmlBody && !webEngineRefusesThisProcess()
        && HTMLMailWebView::containsRemoteResources(*message_.htmlBody));
    column->addWidget(banner_);

    if (QWidget* attachments = buildAttachments())
        column->addWidget(attachments);
    column->addWidget(buildBody(), 1);
    // The user's word for this window only: a file has no place where it would be remembered.
    connect(loadImages, &QPushButton::clicked, this, [this] {
        banner_->hide();
        if (htmlView_)
            htmlView_->apply(description(true));
    });
    resize(760, 680);
}

bool MessageFileWindow::showsRemoteImagesBanner() const
{
    return !banner_->isHidden();
}

QWidget* MessageFileWindow::buildHeader()
{
    auto* header = new QWidget(this);
    auto* lines = new QVBoxLayout(header);
    lines->setContentsMargins(18, 14, 18, 10);
    lines->setSpacing(3);
    auto* subject = new QLabel(message_.subject, header);
    subject->setObjectName(QStringLiteral("subject"));
    subject->setFont(Theme::font(TextStyle::title3, QFont::DemiBold));
    subject->setWordWrap(true);
    subject->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lines->addWidget(subject);
    lines->addWidget(headerLine(tr("From:"), addressList(message_.from), header));
    lines->addWidget(headerLine(tr("To:"), addressList(message_.to), header));
    if (!message_.cc.isEmpty())
        lines->addWidget(headerLine(tr("Cc:"), addressList(message_.cc), header));
    lines->addWidget(headerLine(tr("Date:"), SmartDateFormatter::shared().fullString(message_.date), header));
    return header;
}

QWidget* MessageFileWindow::buildAttachments()
{
    QList<EmailAttachment> files;
    for (const EmailAttachment& attachment : message_.attachments) {
        if (!attachment.isInline)
            files.append(attachment);
    }
    if (files.isEmpty())
        return nullptr;
    auto* row = new QWidget(this);
    auto* chips = new QHBoxLayout(row);
    chips->setContentsMargins(18, 4, 18, 8);
    chips->setSpacing(8);
    for (const EmailAttachment& attachment : files)
        chips->addWidget(new AttachmentChip(attachment, services_, row));
    chips->addStretch(1);
    auto* strip = new QScrollArea(this);
    strip->setObjectName(QStringLiteral("attachments"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidgetResizable(true);
    strip->setWidget(row);
    strip->setFixedHeight(row->sizeHint().height() + 6);
    return strip;
}

QWidget* MessageFileWindow::buildBody()
{
    const bool hasHTML = message_.htmlBody && !message_.htmlBody->trimmed().isEmpty();
    // As the reader does: a process the web engine refuses would end at the first web page.
    if (hasHTML && !webEngineRefusesThisProcess()) {
        htmlView_ = new HTMLMailWebView(services_.opener, services_.dialogs, this);
        htmlView_->setObjectName(QStringLiteral("htmlBody"));
        htmlView_->setAccessibleName(tr("Message text"));
        connect(htmlView_, &HTMLMailWebView::remoteContentBlocked, banner_, &QWidget::show);
        htmlView_->apply(description(false));
        return htmlView_;
    }
    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("textBody"));
    text->setAccessibleName(tr("Message text"));
    text->setReadOnly(true);
    text->setFrameShape(QFrame::NoFrame);
    // In line with the header above it.
    text->document()->setDocumentMargin(18);
    text->setPlainText(readableText(message_).value_or(QString()));
    if (!hasHTML)
        return text;
    auto* refused = new QWidget(this);
    auto* column = new QVBoxLayout(refused);
    column->setContentsMargins(0, 0, 0, 0);
    auto* notice = new QLabel(webEngineRefusalMessage(), refused);
    notice->setObjectName(QStringLiteral("webEngineRefusal"));
    notice->setWordWrap(true);
    notice->setContentsMargins(18, 6, 18, 6);
    setForeground(*notice, Theme::secondary());
    column->addWidget(notice);
    column->addWidget(text, 1);
    return refused;
}

HTMLMailWebView::Description MessageFileWindow::description(bool allowRemoteImages) const
{
    HTMLMailWebView::Description description;
    description.html = message_.htmlBody.value_or(QString());
    description.allowRemoteImages = allowRemoteImages;
    description.inlineParts = message_.attachments;
    return description;
}

MessageFileWindow* MessageFileWindow::open(const QString& path, AttachmentServices services)
{
    try {
        auto* window = new MessageFileWindow(readMessageFile(path), services);
        window->show();
        window->raise();
        window->activateWindow();
        return window;
    } catch (const MessageFileError& error) {
        services.dialogs->showMessage(nullptr, tr("Message Not Opened"), error.userMessage());
        return nullptr;
    }
}

}  // namespace kaplo
