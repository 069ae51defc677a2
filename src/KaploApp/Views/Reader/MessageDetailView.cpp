#include "Views/Reader/MessageDetailView.h"

#include "State/MailStore.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"
#include "Views/Reader/HTMLMailWebView.h"
#include "Views/Reader/MessageReaderPane.h"
#include "Views/Reader/WebEngineSandbox.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kaplo {

MessageDetailView::MessageDetailView(MailStore& store, AttachmentServices services, QWidget* parent)
    : QStackedWidget(parent)
    , store_(store)
    , services_(std::move(services))
{
    setMinimumWidth(420);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    placeholder_ = new QWidget(this);
    placeholder_->setObjectName(QStringLiteral("noSelection"));
    // The column keeps its place in the window's Tab order while nothing is selected.
    placeholder_->setFocusPolicy(Qt::TabFocus);
    auto* column = new QVBoxLayout(placeholder_);
    column->addStretch();
    auto* icon = new QLabel(placeholder_);
    icon->setPixmap(symbolIcon(QStringLiteral("envelope.open"), Theme::secondary()).pixmap(44, 44));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* title = new QLabel(tr("No Correspondence Selected"), placeholder_);
    title->setFont(Theme::font(TextStyle::title3, QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* description
        = new QLabel(tr("Select an item from the list to read and manage its status."), placeholder_);
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    // Said when the keyboard comes to it, as the eye reads it.
    placeholder_->setAccessibleName(title->text());
    placeholder_->setAccessibleDescription(description->text());
    setForeground(*description, Theme::secondary());
    column->addWidget(description);
    column->addStretch();
    addWidget(placeholder_);
    readyWindowForWebViews(*this);
    connect(&store_, &MailStore::selectedMessageDetailChanged, this, &MessageDetailView::follow);
    follow();
}

void MessageDetailView::paintEvent(QPaintEvent* event)
{
    QStackedWidget::paintEvent(event);
    // Made after this frame has reached the screen: a timer queued while painting runs after the flush.
    if (!htmlViewScheduled_) {
        htmlViewScheduled_ = true;
        QTimer::singleShot(0, this, [this] { htmlView(); });
    }
}

HTMLMailWebView* MessageDetailView::htmlView()
{
    // A process the engine refuses never makes a web page: the panes show HTML mail as its text.
    if (!htmlView_ && !webEngineRefusesThisProcess()) {
        htmlView_ = new HTMLMailWebView(services_.opener, services_.dialogs, this);
        htmlView_->setObjectName(QStringLiteral("htmlBody"));
        htmlView_->setAccessibleName(tr("Message text"));
        htmlView_->hide();
    }
    return htmlView_;
}

void MessageDetailView::follow()
{
    const std::optional<EmailMessage>& selected = store_.selectedMessageDetail();
    if (!selected) {
        // The pane goes with its state; the next selection starts afresh.
        if (pane_) {
            removeWidget(pane_);
            // The view outlives the pane, which goes later.
            if (htmlView_) {
                htmlView_->hide();
                htmlView_->setParent(this);
            }
            pane_->deleteLater();
            pane_ = nullptr;
        }
        setCurrentWidget(placeholder_);
        return;
    }
    if (pane_) {
        pane_->setMessage(*selected);
    } else {
        pane_ = new MessageReaderPane(store_, *selected, services_, htmlView(), this);
        addWidget(pane_);
    }
    setCurrentWidget(pane_);
}

}  // namespace kaplo
