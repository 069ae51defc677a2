#include "Views/Reader/MessageReaderPane.h"

#include "MIME/MIMEEngine.h"
#include "State/MailStore.h"
#include "Views/Look/ButtonStyles.h"
#include "Views/Look/SideScroller.h"
#include "Views/Look/SmartDateFormatter.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"
#include "Views/Look/WrappingRowLayout.h"
#include "Views/Reader/AttachmentFiles.h"
#include "Views/Reader/HTMLMailWebView.h"
#include "Views/Reader/MailPrinting.h"
#include "Views/Reader/MailViewServices.h"
#include "Views/Reader/MessageFileSaving.h"
#include "Views/Reader/PlainTextMailView.h"
#include "Views/Reader/RawHeadersSheet.h"
#include "Views/Reader/ReaderPopovers.h"
#include "Views/Reader/ReaderWorkflowBars.h"
#include "Views/Reader/SenderAvatar.h"
#include "Views/Reader/WebEngineSandbox.h"
#include "Views/Shell/KaploMenuCommands.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kaplo {

namespace {

// The names that fit whole in `width`, then "+N" for the ones left out: a long list is never cut
// inside a name, and the count says how many more there are.
QString fittedNames(const QStringList& names, const QFontMetrics& metrics, int width)
{
    const auto more = [&](qsizetype from) {
        return from < names.size() ? QStringLiteral(" +%1").arg(names.size() - from) : QString();
    };
    QString shown;
    for (qsizetype index = 0; index < names.size(); ++index) {
        const QString longer
            = shown.isEmpty() ? names.at(index) : shown + QStringLiteral(", ") + names.at(index);
        if (metrics.horizontalAdvance(longer + more(index + 1)) <= width) {
            shown = longer;
            continue;
        }
        if (!shown.isEmpty())
            return shown + more(index);
        // Not even the first name fits: it alone is cut, and the count still shows.
        return metrics.elidedText(names.at(index), Qt::ElideRight, width - metrics.horizontalAdvance(more(1)))
            + more(1);
    }
    return shown;
}

bool isBlank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

QString displayNameOf(const EmailAddress& address)
{
    return address.name && !address.name->isEmpty() ? *address.name : address.address;
}

QFrame* divider(QWidget* parent)
{
    return hairline(withOpacity(Theme::primary(), 0.12), parent);
}

// A section with a background of its own colour.
QWidget* tintedSection(const QColor& background, QWidget* parent)
{
    auto* section = new QWidget(parent);
    fillBackground(*section, background);
    return section;
}

void setSecondary(QLabel* label)
{
    setForeground(*label, Theme::secondary());
}

QLabel* selectableLabel(const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A horizontally scrolling strip holding `row`, with arrows at a cut edge.
QScrollArea* horizontalStrip(QWidget* row, const QColor& background, QWidget* parent)
{
    auto* scroll = new SideScroller(row, parent);
    fillBackground(*scroll, background);
    return scroll;
}

// The platform's "nothing to show" view: a symbol, a title and a description, centred.
QWidget* contentUnavailable(
    const QString& title, const QString& symbol, QLabel** description, QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->addStretch();
    auto* icon = new QLabel(page);
    icon->setPixmap(symbolIcon(symbol, Theme::secondary()).pixmap(44, 44));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* heading = new QLabel(title, page);
    heading->setFont(Theme::font(TextStyle::title3, QFont::DemiBold));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    auto* text = new QLabel(page);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    setSecondary(text);
    column->addWidget(text);
    column->addStretch();
    *description = text;
    return page;
}

// One message of the conversation: sender and short date on a capsule, filled with the accent
// colour when it is the shown message.
class ThreadChip final : public QAbstractButton {
public:
    ThreadChip(const EmailMessage& message, bool current, QWidget* parent)
        : QAbstractButton(parent)
        , current_(current)
    {
        setObjectName(QStringLiteral("threadChip"));
        setCursor(Qt::PointingHandCursor);
        name_ = displayNameOf(message.primarySender());
        date_ = SmartDateFormatter::shared().shortString(message.date);
        setText(name_ + QLatin1Char(' ') + date_);
        nameFont_ = Theme::font(TextStyle::caption, current ? QFont::DemiBold : QFont::Normal);
        dateFont_ = Theme::font(TextStyle::caption2);
    }

    [[nodiscard]] bool isCurrent() const { return current_; }

    [[nodiscard]] QSize sizeHint() const override
    {
        const int width = QFontMetrics(nameFont_).horizontalAdvance(name_) + 5
            + QFontMetrics(dateFont_).horizontalAdvance(date_) + 18;
        return { width, QFontMetrics(nameFont_).height() + 8 };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath capsule;
        capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
        painter.fillPath(capsule, current_ ? Theme::accent() : Theme::controlBackground());
        if (!current_) {
            painter.setPen(QPen(withOpacity(Theme::primary(), 0.1), 1));
            painter.drawPath(capsule);
        }
        const QColor text = current_ ? QColor(Qt::white) : Theme::primary();
        QRect area = rect().adjusted(9, 0, -9, 0);
        painter.setFont(nameFont_);
        painter.setPen(text);
        painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, name_);
        area.setLeft(area.left() + QFontMetrics(nameFont_).horizontalAdvance(name_) + 5);
        painter.setFont(dateFont_);
        painter.setPen(withOpacity(text, 0.8));
        painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, date_);
    }

private:
    bool current_;
    QString name_;
    QString date_;
    QFont nameFont_;
    QFont dateFont_;
};

// An icon-only button: `name` is what a screen reader says for it.
QToolButton* quickActionButton(const QString& objectName, const QString& symbol, const QString& name,
    const QString& help, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAccessibleName(name);
    button->setAutoRaise(true);
    button->setIcon(symbolIcon(symbol, Theme::primary()));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(help);
    return button;
}

}  // namespace

MessageReaderPane::MessageReaderPane(MailStore& store, EmailMessage message, AttachmentServices services,
    HTMLMailWebView* htmlView, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , message_(std::move(message))
    , services_(std::move(services))
    , htmlView_(htmlView)
{
    build();
    const auto redraw = [this] { refresh(); };
    connect(&store_, &MailStore::selectedThreadMessagesChanged, this, redraw);
    connect(&store_, &MailStore::isLoadingBodyChanged, this, redraw);
    connect(&store_, &MailStore::isLoadingDetailChanged, this, redraw);
    connect(&store_, &MailStore::blockRemoteImagesByDefaultChanged, this, redraw);
    connect(&store_, &MailStore::allowRemoteImagesForMessageIDsChanged, this, redraw);
    connect(&store_, &MailStore::plainTextInFixedWidthChanged, this, redraw);
    connect(&store_, &MailStore::foldersByAccountChanged, this, [this] { refreshHeader(); });
    const auto newBar = [this] { refreshWorkflowStrip(true); };
    connect(&store_, &MailStore::traysChanged, this, newBar);
    connect(&store_, &MailStore::workspacesChanged, this, newBar);
    connect(&store_, &MailStore::deskMembersChanged, this, newBar);
    connect(&store_, &MailStore::desksChanged, this, newBar);
    connect(&store_, &MailStore::activeDeskIDChanged, this, newBar);
    connect(&store_, &MailStore::printRequestIDChanged, this, [this] { runPrintRoad(false); });
    connect(&store_, &MailStore::pdfExportRequestIDChanged, this, [this] { runPrintRoad(true); });
    connect(&store_, &MailStore::showRawSourceSheetChanged, this, [this] {
        if (!store_.showRawSourceSheet() || findChild<RawHeadersSheet*>())
            return;
        auto* sheet = new RawHeadersSheet(displayedMessage(), this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(
            sheet, &QDialog::finished, &store_, [store = &store_] { store->setShowRawSourceSheet(false); });
        sheet->open();
    });
    refresh();
}

MessageReaderPane::~MessageReaderPane() = default;

void MessageReaderPane::setMessage(const EmailMessage& message)
{
    const bool another = message.id() != message_.id();
    message_ = message;
    if (another)
        activeThreadMessage_.reset();
    refresh();
}

EmailMessage MessageReaderPane::displayedMessage() const
{
    if (activeThreadMessage_) {
        const QList<EmailMessage>& thread = store_.selectedThreadMessages();
        const bool inThread = std::any_of(thread.cbegin(), thread.cend(),
            [&](const EmailMessage& member) { return member.id() == activeThreadMessage_->id(); });
        if (inThread)
            return *activeThreadMessage_;
    }
    return message_;
}

bool MessageReaderPane::allowRemoteImages() const
{
    return !store_.blockRemoteImagesByDefault()
        || store_.allowRemoteImagesForMessageIDs().contains(displayedMessage().id());
}

QList<EmailAttachment> MessageReaderPane::visibleAttachments() const
{
    QList<EmailAttachment> visible;
    for (const EmailAttachment& attachment : displayedMessage().attachments) {
        if (!attachment.isInline)
            visible.append(attachment);
    }
    return visible;
}

bool MessageReaderPane::containsBlockedRemoteContent(const EmailMessage& shown) const
{
    return !isBlank(shown.htmlBody)
        && (reportedBlockedMessageIDs_.contains(shown.id())
            || HTMLMailWebView::containsRemoteResources(*shown.htmlBody));
}

bool MessageReaderPane::showsRemoteImagesBanner() const
{
    return !allowRemoteImages() && containsBlockedRemoteContent(displayedMessage());
}

void MessageReaderPane::pickThreadMessage(const EmailMessage& picked)
{
    // The conversation lists its members as summaries: a member is read whole (from the cache when its
    // body is there) unless it already carries its body.
    if (picked.bodyLoaded && (picked.textBody || picked.htmlBody)) {
        activeThreadMessage_ = picked;
        refresh();
        return;
    }
    // Not kept: the pane or another pick may come first; the last load to finish decides.
    [](QPointer<MessageReaderPane> pane, MailStore& store, EmailMessage message) -> QCoro::Task<> {
        auto loadTask = store.loadThreadMessage(std::move(message));
        const std::optional<EmailMessage> loaded = co_await loadTask;
        if (pane && loaded) {
            pane->activeThreadMessage_ = *loaded;
            pane->refresh();
        }
    }(QPointer(this), store_, picked);
}

void MessageReaderPane::build()
{
    setMinimumWidth(420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(divider(this));
    workflowStrip_ = new QWidget(this);
    workflowStrip_->setObjectName(QStringLiteral("workflowStrip"));
    workflowStrip_->setAutoFillBackground(true);
    auto* stripLayout = new QVBoxLayout(workflowStrip_);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    column->addWidget(workflowStrip_);
    column->addWidget(divider(this));

    noteSection_ = new QWidget(this);
    auto* noteColumn = new QVBoxLayout(noteSection_);
    noteColumn->setContentsMargins(0, 0, 0, 0);
    noteColumn->setSpacing(0);
    QWidget* noteRow = tintedSection(withOpacity(Theme::orange(), 0.09), noteSection_);
    auto* noteLayout = new QHBoxLayout(noteRow);
    noteLayout->setContentsMargins(22, 7, 22, 7);
    noteStrip_ = new DeskNoteStrip(store_, noteRow);
    noteLayout->addWidget(noteStrip_);
    noteColumn->addWidget(noteRow);
    noteColumn->addWidget(divider(noteSection_));
    column->addWidget(noteSection_);
    connect(noteStrip_, &DeskNoteStrip::stateChanged, this,
        [this] { noteSection_->setVisible(noteStrip_->wantsToShow()); });

    threadRow_ = new QWidget;
    auto* threadLayout = new QHBoxLayout(threadRow_);
    threadLayout->setContentsMargins(22, 7, 22, 7);
    threadLayout->setSpacing(8);
    threadStrip_ = new QWidget(this);
    threadStrip_->setObjectName(QStringLiteral("threadStrip"));
    auto* threadColumn = new QVBoxLayout(threadStrip_);
    threadColumn->setContentsMargins(0, 0, 0, 0);
    threadColumn->setSpacing(0);
    auto* threadScroll
        = horizontalStrip(threadRow_, withOpacity(Theme::controlBackground(), 0.25), threadStrip_);
    threadScroll->setFixedHeight(40);
    threadColumn->addWidget(threadScroll);
    threadColumn->addWidget(divider(threadStrip_));
    column->addWidget(threadStrip_);

    banner_ = new QWidget(this);
    banner_->setObjectName(QStringLiteral("remoteImagesBanner"));
    auto* bannerColumn = new QVBoxLayout(banner_);
    bannerColumn->setContentsMargins(0, 0, 0, 0);
    bannerColumn->setSpacing(0);
    QWidget* bannerRow = tintedSection(palette().color(QPalette::Window), banner_);
    auto* bannerLayout = new QHBoxLayout(bannerRow);
    bannerLayout->setContentsMargins(22, 8, 22, 8);
    bannerLayout->setSpacing(10);
    auto* shield = new QLabel(bannerRow);
    shield->setPixmap(
        symbolIcon(QStringLiteral("shield.lefthalf.filled"), Theme::secondary()).pixmap(16, 16));
    bannerLayout->addWidget(shield);
    auto* bannerText = new QLabel(tr("Remote images are blocked to protect your privacy."), bannerRow);
    bannerText->setFont(Theme::font(TextStyle::callout));
    setSecondary(bannerText);
    bannerLayout->addWidget(bannerText);
    bannerLayout->addStretch();
    auto* loadImages = new QPushButton(tr("Load Images"), bannerRow);
    loadImages->setObjectName(QStringLiteral("loadImagesButton"));
    connect(loadImages, &QPushButton::clicked, this, &MessageReaderPane::allowRemoteImagesForDisplayed);
    bannerLayout->addWidget(loadImages);
    bannerColumn->addWidget(bannerRow);
    bannerColumn->addWidget(divider(banner_));
    column->addWidget(banner_);

    attachmentsRow_ = new QWidget;
    auto* attachmentsLayout = new QHBoxLayout(attachmentsRow_);
    attachmentsLayout->setContentsMargins(22, 9, 22, 9);
    attachmentsLayout->setSpacing(8);
    attachmentsBar_ = new QWidget(this);
    attachmentsBar_->setObjectName(QStringLiteral("attachmentsBar"));
    auto* attachmentsColumn = new QVBoxLayout(attachmentsBar_);
    attachmentsColumn->setContentsMargins(0, 0, 0, 0);
    attachmentsColumn->setSpacing(0);
    auto* attachmentsScroll
        = horizontalStrip(attachmentsRow_, withOpacity(Theme::controlBackground(), 0.3), attachmentsBar_);
    attachmentsScroll->setFixedHeight(62);
    attachmentsColumn->addWidget(attachmentsScroll);
    attachmentsColumn->addWidget(divider(attachmentsBar_));
    column->addWidget(attachmentsBar_);

    body_ = new QStackedWidget(this);
    body_->setObjectName(QStringLiteral("body"));
    loadingPage_ = new QWidget(body_);
    loadingPage_->setObjectName(QStringLiteral("loadingBody"));
    auto* loadingColumn = new QVBoxLayout(loadingPage_);
    loadingColumn->addStretch();
    auto* spinner = new QProgressBar(loadingPage_);
    spinner->setRange(0, 0);
    spinner->setMaximumWidth(160);
    loadingColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* loadingText = new QLabel(tr("Loading message…"), loadingPage_);
    loadingText->setFont(Theme::font(TextStyle::callout));
    setSecondary(loadingText);
    loadingColumn->addWidget(loadingText, 0, Qt::AlignHCenter);
    loadingColumn->addStretch();
    body_->addWidget(loadingPage_);

    pendingPage_ = new QWidget(body_);
    pendingPage_->setObjectName(QStringLiteral("pendingBody"));
    body_->addWidget(pendingPage_);

    textView_ = new PlainTextMailView(services_.opener, body_);
    textView_->setObjectName(QStringLiteral("textBody"));
    textView_->setAccessibleName(tr("Message text"));
    body_->addWidget(textView_);

    if (htmlView_) {
        htmlView_->recordRequestCounters(store_.printRequestID(), store_.pdfExportRequestID());
        body_->addWidget(htmlView_);
        connect(htmlView_, &QWebEngineView::loadFinished, this, &MessageReaderPane::refreshBody);
        connect(htmlView_, &QWebEngineView::loadStarted, this, [this] {
            if (body_->currentWidget() == pendingPage_ && htmlView_->isLoadingContent())
                body_->setCurrentWidget(htmlView_);
        });
        // Only the banner can change: the rest of the pane stays as it is.
        connect(htmlView_, &HTMLMailWebView::remoteContentBlocked, this, [this] {
            const QString shownID = displayedMessage().id();
            if (reportedBlockedMessageIDs_.contains(shownID))
                return;
            reportedBlockedMessageIDs_.insert(shownID);
            refreshBanner();
        });
    }

    emptyPage_
        = contentUnavailable(tr("Empty Message"), QStringLiteral("doc.plaintext"), &emptyDescription_, body_);
    emptyPage_->setObjectName(QStringLiteral("emptyBody"));
    emptyDescription_->setObjectName(QStringLiteral("emptyDescription"));
    body_->addWidget(emptyPage_);
    column->addWidget(body_, 1);
}

QWidget* MessageReaderPane::buildHeader()
{
    QWidget* header = tintedSection(withOpacity(Theme::controlBackground(), 0.45), this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(22, 14, 22, 14);
    column->setSpacing(10);

    auto* firstRow = new QHBoxLayout;
    firstRow->setSpacing(12);
    subject_ = selectableLabel(Theme::font(TextStyle::title3, QFont::DemiBold), header);
    subject_->setObjectName(QStringLiteral("subject"));
    subject_->setWordWrap(true);
    firstRow->addWidget(subject_, 1, Qt::AlignTop);
    date_ = new QLabel(header);
    date_->setObjectName(QStringLiteral("date"));
    date_->setFont(Theme::font(TextStyle::callout));
    date_->setContentsMargins(0, 2, 0, 0);
    setSecondary(date_);
    firstRow->addWidget(date_, 0, Qt::AlignTop);
    column->addLayout(firstRow);

    auto* secondRow = new QHBoxLayout;
    secondRow->setSpacing(10);
    avatar_ = new SenderAvatar(header);
    secondRow->addWidget(avatar_);
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    // The address goes under the name where the pane is too narrow for both.
    auto* senderLine = new WrappingRowLayout(nullptr, 6, 2);
    senderName_ = selectableLabel(Theme::font(TextStyle::subheadline, QFont::DemiBold), header);
    senderName_->setObjectName(QStringLiteral("senderName"));
    senderAddress_ = selectableLabel(Theme::font(TextStyle::caption), header);
    senderAddress_->setObjectName(QStringLiteral("senderAddress"));
    setSecondary(senderAddress_);
    senderLine->addWidget(senderName_);
    senderLine->addWidget(senderAddress_);
    who->addLayout(senderLine);

    recipients_ = new QWidget(header);
    auto* recipientRows = new QVBoxLayout(recipients_);
    recipientRows->setContentsMargins(0, 0, 0, 0);
    recipientRows->setSpacing(2);
    auto* toRow = new QHBoxLayout;
    toRow->setSpacing(4);
    auto* toLabel = new QLabel(tr("To:"), recipients_);
    toLabel->setFont(Theme::font(TextStyle::caption, QFont::Medium));
    setSecondary(toLabel);
    toRow->addWidget(toLabel);
    toList_ = selectableLabel(Theme::font(TextStyle::caption), recipients_);
    toList_->setObjectName(QStringLiteral("toList"));
    setSecondary(toList_);
    toRow->addWidget(toList_, 1);
    detailsButton_ = new QPushButton(recipients_);
    detailsButton_->setObjectName(QStringLiteral("detailsButton"));
    makeFlat(*detailsButton_);
    detailsButton_->setCursor(Qt::PointingHandCursor);
    detailsButton_->setFont(Theme::font(TextStyle::caption));
    detailsButton_->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 0; color: %1; }").arg(Theme::accent().name()));
    connect(detailsButton_, &QPushButton::clicked, this, [this] {
        showAllRecipients_ = !showAllRecipients_;
        refreshHeader();
    });
    toRow->addWidget(detailsButton_);
    recipientRows->addLayout(toRow);
    ccRow_ = new QWidget(recipients_);
    auto* ccLayout = new QHBoxLayout(ccRow_);
    ccLayout->setContentsMargins(0, 0, 0, 0);
    ccLayout->setSpacing(4);
    auto* ccLabel = new QLabel(tr("Cc:"), ccRow_);
    ccLabel->setFont(Theme::font(TextStyle::caption, QFont::Medium));
    setSecondary(ccLabel);
    ccLayout->addWidget(ccLabel, 0, Qt::AlignTop);
    ccList_ = selectableLabel(Theme::font(TextStyle::caption), ccRow_);
    ccList_->setObjectName(QStringLiteral("ccList"));
    ccList_->setWordWrap(true);
    setSecondary(ccList_);
    ccLayout->addWidget(ccList_, 1);
    recipientRows->addWidget(ccRow_);
    who->addWidget(recipients_);
    secondRow->addLayout(who, 1);
    secondRow->addSpacing(8);
    secondRow->addWidget(buildQuickActions());
    column->addLayout(secondRow);
    return header;
}

QWidget* MessageReaderPane::buildQuickActions()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const auto compose = [this](MailStore::ComposerContext (*make)(const EmailMessage&)) {
        return [this, make] { store_.setComposerContext(make(displayedMessage())); };
    };
    auto* reply = quickActionButton(QStringLiteral("replyButton"), QStringLiteral("arrowshape.turn.up.left"),
        tr("Reply"), helpWithShortcut(tr("Reply"), commandKeys::reply), bar);
    connect(reply, &QToolButton::clicked, this, compose(&MailStore::ComposerContext::reply));
    auto* replyAll
        = quickActionButton(QStringLiteral("replyAllButton"), QStringLiteral("arrowshape.turn.up.left.2"),
            tr("Reply All"), helpWithShortcut(tr("Reply All"), commandKeys::replyAll), bar);
    connect(replyAll, &QToolButton::clicked, this, compose(&MailStore::ComposerContext::replyAll));
    auto* forward
        = quickActionButton(QStringLiteral("forwardButton"), QStringLiteral("arrowshape.turn.up.right"),
            tr("Forward"), helpWithShortcut(tr("Forward"), commandKeys::forward), bar);
    connect(forward, &QToolButton::clicked, this, compose(&MailStore::ComposerContext::forward));
    row->addWidget(reply);
    row->addWidget(replyAll);
    row->addWidget(forward);
    auto* separator = new QFrame(bar);
    separator->setFrameShape(QFrame::VLine);
    separator->setFixedHeight(14);
    row->addSpacing(2);
    row->addWidget(separator);
    row->addSpacing(2);

    // Reader button actions: the click copies the message and starts the store's task, which is not
    // kept; the store shows its failures in its banner.
    readButton_ = quickActionButton(
        QStringLiteral("readButton"), QStringLiteral("envelope.open"), QString(), QString(), bar);
    connect(readButton_, &QToolButton::clicked, this, [this] {
        const EmailMessage message = message_;
        store_.setRead(!message.isRead, message);
    });
    starButton_ = quickActionButton(QStringLiteral("starButton"), QStringLiteral("star"), tr("Star Message"),
        helpWithShortcut(tr("Star Message"), commandKeys::toggleStar), bar);
    connect(starButton_, &QToolButton::clicked, this, [this] { store_.toggleFlagged(message_); });
    trashButton_ = quickActionButton(QStringLiteral("trashButton"), QStringLiteral("trash"),
        tr("Move to Trash"), tr("Move to Trash"), bar);
    connect(trashButton_, &QToolButton::clicked, this, [this] { store_.moveToTrash(message_); });
    restoreButton_ = quickActionButton(QStringLiteral("restoreButton"), QStringLiteral("tray.and.arrow.up"),
        tr("Restore"), tr("Restore"), bar);
    connect(restoreButton_, &QToolButton::clicked, this, [this] { store_.restoreFromTrash(message_); });
    row->addWidget(readButton_);
    row->addWidget(starButton_);
    row->addWidget(trashButton_);
    row->addWidget(restoreButton_);

    auto* more = quickActionButton(
        QStringLiteral("moreButton"), QStringLiteral("ellipsis.circle"), tr("More"), QString(), bar);
    more->setPopupMode(QToolButton::InstantPopup);
    more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    auto* menu = new QMenu(more);
    menu->setObjectName(QStringLiteral("moreMenu"));
    menu->addAction(helpWithShortcut(tr("Print Message…"), commandKeys::print), this,
        [this] { store_.setPrintRequestID(store_.printRequestID() + 1); });
    menu->addAction(
        tr("Save as PDF…"), this, [this] { store_.setPdfExportRequestID(store_.pdfExportRequestID() + 1); });
    menu->addAction(tr("Save As…"), this,
        [this] { saveMessageAsFile(store_, displayedMessage(), services_.dialogs, this); });
    menu->addSeparator();
    menu->addAction(tr("Add / Edit Desk Note"), this, [this] { noteStrip_->startEditing(); });
    menu->addAction(tr("View Message Headers"), this, [this] { store_.setShowRawSourceSheet(true); });
    loadRemoteImagesAction_
        = menu->addAction(tr("Load Remote Images"), this, &MessageReaderPane::allowRemoteImagesForDisplayed);
    more->setMenu(menu);
    row->addWidget(more);
    return bar;
}

void MessageReaderPane::allowRemoteImagesForDisplayed()
{
    QSet<QString> allowed = store_.allowRemoteImagesForMessageIDs();
    allowed.insert(displayedMessage().id());
    store_.setAllowRemoteImagesForMessageIDs(allowed);
}

void MessageReaderPane::refresh()
{
    // The body first: the engine starts on an HTML body while the rest of the pane is drawn.
    refreshBody();
    refreshHeader();
    refreshWorkflowStrip();
    noteStrip_->setMessage(message_);
    refreshThreadStrip();
    refreshBanner();
    refreshAttachments();
}

void MessageReaderPane::refreshBanner()
{
    const bool banner = showsRemoteImagesBanner();
    banner_->setVisible(banner);
    loadRemoteImagesAction_->setVisible(banner);
}

void MessageReaderPane::refreshHeader()
{
    subject_->setText(message_.subject);
    date_->setText(SmartDateFormatter::shared().fullString(message_.date));
    const EmailAddress sender = message_.primarySender();
    avatar_->setSender(sender);
    const bool named = sender.name && !sender.name->isEmpty();
    senderName_->setText(displayNameOf(sender));
    senderAddress_->setText(QStringLiteral("<") + sender.address + QStringLiteral(">"));
    senderAddress_->setVisible(named);

    recipients_->setVisible(!message_.to.isEmpty() || !message_.cc.isEmpty());
    QStringList to;
    for (const EmailAddress& address : message_.to)
        to.append(displayNameOf(address));
    const QString toText = to.join(QStringLiteral(", "));
    toList_->setWordWrap(showAllRecipients_);
    toList_->setText(showAllRecipients_ ? toText : fittedNames(to, toList_->fontMetrics(), 360));
    detailsButton_->setVisible(message_.to.size() > 2 || !message_.cc.isEmpty());
    //: a button that shows or hides the full list of recipients
    detailsButton_->setText(showAllRecipients_ ? tr("Less") : tr("Details"));
    QStringList cc;
    for (const EmailAddress& address : message_.cc)
        cc.append(address.formatted());
    ccList_->setText(cc.join(QStringLiteral(", ")));
    ccRow_->setVisible(showAllRecipients_ && !message_.cc.isEmpty());

    readButton_->setIcon(
        symbolIcon(message_.isRead ? QStringLiteral("envelope.badge") : QStringLiteral("envelope.open"),
            Theme::primary()));
    const QString readAction = message_.isRead ? tr("Mark as Unread") : tr("Mark as Read");
    readButton_->setAccessibleName(readAction);
    readButton_->setToolTip(helpWithShortcut(readAction, commandKeys::toggleRead));
    starButton_->setIcon(message_.isFlagged ? symbolIcon(QStringLiteral("star.fill"), Theme::yellow())
                                            : symbolIcon(QStringLiteral("star"), Theme::secondary()));
    const QString starAction = message_.isFlagged ? tr("Remove Star") : tr("Star Message");
    starButton_->setAccessibleName(starAction);
    starButton_->setToolTip(helpWithShortcut(starAction, commandKeys::toggleStar));
    const bool inTrash = store_.isInTrash(message_);
    trashButton_->setVisible(!inTrash);
    restoreButton_->setVisible(inTrash);
}

void MessageReaderPane::refreshWorkflowStrip(bool storeChanged)
{
    if (!storeChanged && workflowBar_ && shownWorkflow_ == std::pair(message_.id(), message_.workflow))
        return;
    shownWorkflow_ = { message_.id(), message_.workflow };
    // The old bar may be the sender of the click that led here: it goes once the click is over.
    if (workflowBar_) {
        workflowBar_->hide();
        workflowBar_->deleteLater();
    }
    QWidget* bar = nullptr;
    switch (message_.workflow.environment) {
    case CorrespondenceEnvironment::reception:
    case CorrespondenceEnvironment::folder:
        bar = new ReceptionRoutingBar(store_, message_);
        break;
    case CorrespondenceEnvironment::desk: {
        auto* desk = new DeskPropertiesBar(store_, message_);
        connect(desk, &DeskPropertiesBar::deferRequested, this, [this, desk] {
            auto* popover = new DeferReminderPopover(store_, message_, PopoverClock {}, this);
            popover->popUp(desk->deferButton());
        });
        connect(desk, &DeskPropertiesBar::detailsRequested, this, [this, desk] {
            auto* popover = new WorkflowMetadataPopover(store_, message_, this);
            popover->popUp(desk->detailsButton());
        });
        connect(desk, &DeskPropertiesBar::deskNoteToggled, noteStrip_, &DeskNoteStrip::toggleEditing);
        bar = desk;
        break;
    }
    case CorrespondenceEnvironment::cabinet:
        bar = new CabinetBar(store_, message_);
        break;
    }
    // The bars wrap to the reader's width: every action stays in reach.
    workflowBar_ = bar;
    workflowStrip_->layout()->addWidget(workflowBar_);
}

void MessageReaderPane::refreshThreadStrip()
{
    // Until the store has read the selected message's conversation, it still holds the previous one.
    const QList<EmailMessage>& thread = store_.selectedThreadMessages();
    const bool ownThread = thread.size() >= 2
        && std::any_of(thread.cbegin(), thread.cend(),
            [&](const EmailMessage& member) { return member.id() == message_.id(); });
    threadStrip_->setVisible(ownThread);
    auto* row = static_cast<QHBoxLayout*>(threadRow_->layout());
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!ownThread)
        return;
    auto* label = new QLabel(threadRow_);
    label->setPixmap(
        symbolIcon(QStringLiteral("bubble.left.and.bubble.right"), Theme::secondary()).pixmap(14, 14));
    row->addWidget(label);
    auto* count = new QLabel(tr("Thread (%1)").arg(thread.size()), threadRow_);
    count->setObjectName(QStringLiteral("threadCount"));
    count->setFont(Theme::font(TextStyle::caption, QFont::DemiBold));
    setSecondary(count);
    row->addWidget(count);
    const QString shownID = displayedMessage().id();
    for (const EmailMessage& member : thread) {
        auto* chip = new ThreadChip(member, member.id() == shownID, threadRow_);
        connect(chip, &QAbstractButton::clicked, this, [this, member] { pickThreadMessage(member); });
        row->addWidget(chip);
    }
    row->addStretch();
}

void MessageReaderPane::refreshAttachments()
{
    const QList<EmailAttachment> visible = visibleAttachments();
    attachmentsBar_->setVisible(!visible.isEmpty());
    if (visible == shownAttachments_)
        return;
    shownAttachments_ = visible;
    auto* row = static_cast<QHBoxLayout*>(attachmentsRow_->layout());
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const EmailAttachment& attachment : visible)
        row->addWidget(new AttachmentChip(attachment, services_, attachmentsRow_));
    row->addStretch();
}

void MessageReaderPane::refreshBody()
{
    const EmailMessage shown = displayedMessage();
    if (store_.isLoadingBody() && !shown.bodyLoaded) {
        body_->setCurrentWidget(loadingPage_);
    } else if (awaitsCachedBody(shown)) {
        // A moment's wait: the previous page stays rather than a placeholder that would flash by.
        if (body_->currentWidget() != htmlView_)
            body_->setCurrentWidget(pendingPage_);
    } else if (!isBlank(shown.htmlBody) && !htmlView_) {
        showTextInsteadOfHTML(shown);
    } else if (!isBlank(shown.htmlBody)) {
        htmlView_->apply({ *shown.htmlBody, allowRemoteImages(), store_.printRequestID(),
            store_.pdfExportRequestID(), pdfFileName(shown.subject), shown.attachments });
        // Out of sight until the engine has started on the message (showing the view costs the window a
        // moment the start should not wait for); then shown, covering the previous page itself until the
        // message has loaded.
        body_->setCurrentWidget(htmlView_->isLoadingContent() ? pendingPage_ : htmlView_);
        return;
    } else if (!isBlank(shown.textBody)) {
        textView_->showText(*shown.textBody, store_.plainTextInFixedWidth());
        body_->setCurrentWidget(textView_);
    } else {
        emptyDescription_->setText(
            shown.snippet.isEmpty() ? tr("This message has no readable content.") : shown.snippet);
        body_->setCurrentWidget(emptyPage_);
    }
    // Not shown, the HTML view still learns the counters, so that it never acts on a request it missed.
    if (htmlView_)
        htmlView_->recordRequestCounters(store_.printRequestID(), store_.pdfExportRequestID());
}

void MessageReaderPane::showTextInsteadOfHTML(const EmailMessage& shown)
{
    static bool told = false;
    if (!std::exchange(told, true))
        store_.postNotice(webEngineRefusalMessage());
    textView_->showText(readableText(shown).value_or(QString()), store_.plainTextInFixedWidth());
    body_->setCurrentWidget(textView_);
}

bool MessageReaderPane::awaitsCachedBody(const EmailMessage& shown) const
{
    return store_.isLoadingDetail() && shown.id() == message_.id() && !shown.htmlBody && !shown.textBody;
}

void MessageReaderPane::runPrintRoad(bool asPDF)
{
    const EmailMessage shown = displayedMessage();
    const bool refused = !htmlView_;
    if (!isBlank(shown.htmlBody) && !refused && !(store_.isLoadingBody() && !shown.bodyLoaded)) {
        refreshBody();
        return;
    }
    if (htmlView_)
        htmlView_->recordRequestCounters(store_.printRequestID(), store_.pdfExportRequestID());
    const std::optional<QString> text = refused ? readableText(shown) : shown.textBody;
    if (!text)
        return;
    exportOrPrintPlainText(*text, shown.subject, shown.primarySender().formatted(),
        SmartDateFormatter::shared().fullString(shown.date), asPDF, services_.dialogs);
}

}  // namespace kaplo
