#include "Views/Composer/ComposeView.h"

#include "Views/Composer/AddressCompleter.h"
#include "Views/Composer/ComposeFileDrops.h"
#include "Views/Composer/ComposeModel.h"
#include "Views/Composer/ComposerSpelling.h"
#include "Views/Composer/RichComposeController.h"
#include "Views/Composer/RichComposeTextView.h"
#include "Views/Look/Announcement.h"
#include "Views/Look/ButtonStyles.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"
#include "Views/Reader/MailViewServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace kaplo {

namespace {

constexpr int windowWidth = 680;
constexpr int windowHeight = 540;
constexpr int labelWidth = 58;

QFrame* divider(QWidget* parent)
{
    return hairline(withOpacity(Theme::secondary(), 0.3), parent);
}

// A band of the window: its own background at `opacity` of `color`, and the given padding.
QWidget* band(
    QWidget* parent, QBoxLayout* layout, int horizontal, int vertical, const QColor& color, double opacity)
{
    auto* widget = new QWidget(parent);
    widget->setAutoFillBackground(opacity > 0);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, withOpacity(color, opacity));
    widget->setPalette(palette);
    layout->setContentsMargins(horizontal, vertical, horizontal, vertical);
    widget->setLayout(layout);
    return widget;
}

QLabel* fieldLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setMinimumWidth(labelWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(Theme::font(TextStyle::callout));
    setForeground(*label, Theme::secondary());
    label->setBuddy(buddy);
    return label;
}

// The field labels share one column, as wide as the longest of them in the user's language.
void alignFieldLabels(QWidget& block)
{
    const QList<QLabel*> labels = block.findChildren<QLabel*>();
    int widest = labelWidth;
    for (const QLabel* label : labels)
        widest = std::max(widest, label->sizeHint().width());
    for (QLabel* label : labels)
        label->setMinimumWidth(widest);
}

QLineEdit* plainField(const QString& placeholder, const QString& accessibleName, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setFrame(false);
    field->setPlaceholderText(placeholder);
    field->setFont(Theme::font(TextStyle::callout));
    field->setAccessibleName(accessibleName);
    return field;
}

// An address row with its divider below: the label, the field and what follows it.
QWidget* addressRow(QWidget* parent, QLabel* label, QWidget* field, int vertical, QWidget* trailing = nullptr)
{
    auto* container = new QWidget(parent);
    auto* column = new QVBoxLayout(container);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* layout = new QHBoxLayout;
    layout->addWidget(label);
    layout->addWidget(field, 1);
    if (trailing)
        layout->addWidget(trailing);
    column->addWidget(band(container, layout, 16, vertical, QColor(), 0));
    column->addWidget(divider(container));
    return container;
}

QToolButton* iconButton(const QString& symbol, const QString& help, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(symbolIcon(symbol, Theme::primary()));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(24, 22);
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

QString signatureDetails(const EmailSignature& signature)
{
    QStringList parts;
    for (const QString& part :
        { signature.fullName, signature.jobTitle, signature.companyName, signature.email, signature.phone })
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(QStringLiteral(" \u00B7 "));
}

// Empties the layout; its widgets go once the current event is handled (a chip's remove button may be
// the one whose click is being handled).
void clearLayout(QLayout& layout)
{
    while (QLayoutItem* item = layout.takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

}  // namespace

// --- The link popover ------------------------------------------------------------------------------

ComposeLinkPopover::ComposeLinkPopover(RichComposeController& controller, QWidget* parent)
    : QFrame(parent, Qt::Popup)
    , m_controller(controller)
    , m_address(new QLineEdit(this))
    , m_label(new QLineEdit(this))
    , m_insert(new QPushButton(tr("Insert"), this))
{
    setObjectName(QStringLiteral("linkPopover"));
    setFrameShape(QFrame::StyledPanel);
    auto* title = new QLabel(tr("Insert Hyperlink"), this);
    title->setFont(Theme::font(TextStyle::headline, QFont::DemiBold));
    m_address->setFixedWidth(240);
    m_address->setPlaceholderText(QStringLiteral("https://example.com"));
    m_address->setAccessibleName(tr("Link address"));
    m_label->setFixedWidth(240);
    m_label->setPlaceholderText(tr("Link text (optional if selected)"));
    m_label->setAccessibleName(tr("Link text"));
    makeProminent(*m_insert);
    m_insert->setDefault(true);
    m_insert->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_insert);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(title);
    layout->addWidget(m_address);
    layout->addWidget(m_label);
    layout->addLayout(buttons);

    connect(m_address, &QLineEdit::textChanged, this,
        [this](const QString& text) { m_insert->setEnabled(!text.trimmed().isEmpty()); });
    const auto insert = [this] {
        if (!m_insert->isEnabled())
            return;
        m_controller.applyLink(m_address->text(), m_label->text());
        hide();
    };
    connect(m_insert, &QPushButton::clicked, this, insert);
    connect(m_address, &QLineEdit::returnPressed, this, insert);
    connect(m_label, &QLineEdit::returnPressed, this, insert);
}

void ComposeLinkPopover::openBelow(QWidget& anchor)
{
    m_address->clear();
    m_label->clear();
    adjustSize();
    move(anchor.mapToGlobal(QPoint(0, anchor.height())));
    show();
    m_address->setFocus(Qt::PopupFocusReason);
}

// --- The window ------------------------------------------------------------------------------------

QString ComposeView::titleFor(const MailStore::ComposerContext& context)
{
    using Kind = MailStore::ComposerContext::Kind;
    switch (context.kind()) {
    case Kind::newMessage:
    case Kind::mailtoLink:
        return tr("New Message");
    case Kind::reply:
        return tr("Reply");
    case Kind::replyAll:
        return tr("Reply All");
    case Kind::forward:
        return tr("Forward");
    case Kind::resumeDraft:
        return tr("Resume Draft");
    }
    Q_UNREACHABLE();
}

ComposeView::ComposeView(MailStore& store, MailStore::ComposerContext context, QWidget* parent,
    std::shared_ptr<DialogService> dialogs)
    : QDialog(parent, Qt::Window)
    , m_store(store)
    , m_dialogs(dialogs ? std::move(dialogs) : std::make_shared<SystemDialogService>())
    , m_model(new ComposeModel(store, context, {}, nullptr, this))
    , m_controller(new RichComposeController(this))
{
    setObjectName(QStringLiteral("composeView"));
    setWindowTitle(titleFor(context));
    // A window of its own, as large as the user makes it; smaller would cut its bands.
    setMinimumSize(windowWidth, windowHeight);
    resize(windowWidth, windowHeight);
    m_model->setFormattedBody(m_controller);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(divider(this));
    layout->addWidget(buildAddressBlock());
    layout->addWidget(buildFormattingBar());
    layout->addWidget(divider(this));
    m_editor = new RichComposeTextView(*m_model, *m_controller, this);
    m_spelling = new ComposerSpelling(*m_subject, *m_editor, this);
    m_editor->setMinimumHeight(225);
    layout->addWidget(m_editor, 1);

    m_attachmentRow = new QWidget(this);
    auto* chips = new QHBoxLayout(m_attachmentRow);
    chips->setContentsMargins(16, 8, 16, 8);
    chips->setSpacing(8);
    auto* strip = new QScrollArea(this);
    strip->setWidget(m_attachmentRow);
    strip->setWidgetResizable(true);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setFixedHeight(44);
    m_attachmentBand = new QWidget(this);
    auto* attachmentLayout = new QVBoxLayout(m_attachmentBand);
    attachmentLayout->setContentsMargins(0, 0, 0, 0);
    attachmentLayout->setSpacing(0);
    attachmentLayout->addWidget(divider(m_attachmentBand));
    attachmentLayout->addWidget(strip);
    layout->addWidget(m_attachmentBand);
    layout->addWidget(buildSignatureCard());
    layout->addWidget(buildErrorRow());
    layout->addWidget(divider(this));
    layout->addWidget(buildFooter());

    m_linkPopover = new ComposeLinkPopover(*m_controller, this);

    // Tab runs through the fields in reading order, from From to the editor. "Cc / Bcc" stands before
    // From, reached by Shift+Tab or its keys: met on the way from To to Subject, the Space that starts
    // the subject's second word would press it and send the rest into Cc.
    setTabOrder(m_ccBccButton, m_from);
    setTabOrder(m_from, m_to);
    setTabOrder(m_to, m_cc);
    setTabOrder(m_cc, m_bcc);
    setTabOrder(m_bcc, m_subject);
    setTabOrder(m_subject, m_editor);

    connect(m_model, &ComposeModel::dismissRequested, this, &QDialog::accept);
    connect(m_model, &ComposeModel::selectedAccountIDChanged, this, [this] {
        refreshFromAccounts();
        refreshSendState();
        refreshFooterStatus();
    });
    connect(&m_store, &MailStore::accountsChanged, this, [this] {
        refreshFromAccounts();
        refreshSendState();
        refreshFooterStatus();
    });
    connect(m_model, &ComposeModel::recipientsChanged, this, [this] {
        refreshRecipients();
        refreshSendState();
    });
    connect(m_model, &ComposeModel::subjectChanged, this, [this] {
        if (m_subject->text() != m_model->subject())
            m_subject->setText(m_model->subject());
    });
    connect(m_model, &ComposeModel::isSendingChanged, this, &ComposeView::refreshSendState);
    connect(m_model, &ComposeModel::attachmentsChanged, this, &ComposeView::refreshAttachments);
    connect(m_model, &ComposeModel::signatureChanged, this, &ComposeView::refreshSignature);
    connect(&m_store, &MailStore::signaturesChanged, this, &ComposeView::refreshSignature);
    connect(m_model, &ComposeModel::errorMessageChanged, this, &ComposeView::refreshError);
    connect(m_model, &ComposeModel::draftNoticeChanged, this, &ComposeView::refreshFooterStatus);
    connect(m_model, &ComposeModel::markWaitingOnAfterSendChanged, this,
        [this] { m_waitingOn->setChecked(m_model->markWaitingOnAfterSend()); });
    connect(m_controller, &RichComposeController::hasFormattingChanged, this,
        [this] { m_formatIndicator->setText(tr("Rich HTML")); });

    refreshFromAccounts();
    refreshRecipients();
    refreshSendState();
    refreshAttachments();
    refreshSignature();
    refreshError();
    refreshFooterStatus();
    new ComposeFileDrops(*this);
}

ComposeView::~ComposeView() = default;

// The bands' texts are as long as the user's language makes them, and change as the message does (a
// draft's notice, the server's name): the window never gets narrower than they need.
bool ComposeView::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest && layout())
        setMinimumSize(QSize(windowWidth, windowHeight).expandedTo(layout()->totalMinimumSize()));
    return QDialog::event(event);
}

void ComposeView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_populated)
        return;
    m_populated = true;
    m_model->populateInitialFields();
    (m_model->toText().isEmpty() ? static_cast<QWidget*>(m_to) : m_editor)->setFocus();
}

QWidget* ComposeView::buildHeader()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* header = band(this, row, 18, 12, Theme::controlBackground(), 0.6);
    auto* title = new QLabel(windowTitle(), header);
    title->setObjectName(QStringLiteral("composeTitle"));
    title->setFont(Theme::font(TextStyle::headline, QFont::DemiBold));
    m_progress = new QProgressBar(header);
    m_progress->setRange(0, 0);
    m_progress->setFixedSize(60, 8);
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(tr("Sending"));
    auto* cancel = new QPushButton(tr("Cancel"), header);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_send = new QPushButton(tr("Send"), header);
    m_send->setObjectName(QStringLiteral("sendButton"));
    m_send->setAutoDefault(false);
    m_send->setToolTip(tr("Send (Ctrl+Return)"));
    makeProminent(*m_send);
    connect(m_send, &QPushButton::clicked, m_model, &ComposeModel::sendNow);
    for (const QKeySequence& keys :
        { QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) }) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (m_send->isEnabled())
                m_send->click();
        });
    }
    row->addWidget(title);
    row->addStretch(1);
    row->addWidget(m_progress);
    row->addWidget(cancel);
    row->addWidget(m_send);
    return header;
}

QWidget* ComposeView::buildAddressBlock()
{
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_from = new QComboBox(block);
    m_from->setAccessibleName(tr("From"));
    m_from->setFont(Theme::font(TextStyle::callout));
    auto* fromField = new QWidget(block);
    auto* fromLayout = new QHBoxLayout(fromField);
    fromLayout->setContentsMargins(0, 0, 0, 0);
    fromLayout->addWidget(m_from);
    fromLayout->addStretch(1);
    m_fromRow = addressRow(block, fieldLabel(tr("From:"), m_from, block), fromField, 7);
    connect(m_from, &QComboBox::activated, this,
        [this](int index) { m_model->setSelectedAccountID(m_from->itemData(index).toUuid()); });

    m_to = plainField(tr("name@example.com, …"), tr("To"), block);
    m_ccBccButton = new QPushButton(tr("Cc / Bcc"), block);
    makeFlat(*m_ccBccButton);
    // Return in a field is not a press of this button.
    m_ccBccButton->setAutoDefault(false);
    m_ccBccButton->setFont(Theme::font(TextStyle::caption));
    m_ccBccButton->setCursor(Qt::PointingHandCursor);
    m_ccBccButton->setAccessibleName(tr("Cc / Bcc"));
    setForeground(*m_ccBccButton, Theme::accent());
    m_ccBccButton->setToolTip(tr("Show Cc and Bcc (Ctrl+Shift+C)"));
    const auto showCcBcc = [this] {
        m_model->setShowCcBcc(true);
        m_cc->setFocus();
    };
    connect(m_ccBccButton, &QPushButton::clicked, this, showCcBcc);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), this), &QShortcut::activated, this,
        showCcBcc);
    m_cc = plainField(tr("Optional"), tr("Cc"), block);
    m_bcc = plainField(tr("Optional"), tr("Bcc"), block);
    m_subject = plainField(tr("Subject"), tr("Subject"), block);
    connect(m_to, &QLineEdit::textEdited, m_model, &ComposeModel::setToText);
    connect(m_cc, &QLineEdit::textEdited, m_model, &ComposeModel::setCcText);
    connect(m_bcc, &QLineEdit::textEdited, m_model, &ComposeModel::setBccText);
    connect(m_subject, &QLineEdit::textEdited, m_model, &ComposeModel::setSubject);
    for (QLineEdit* field : { m_to, m_cc, m_bcc })
        new AddressCompleter(*field, m_store);

    auto* toRow = addressRow(block, fieldLabel(tr("To:"), m_to, block), m_to, 8, m_ccBccButton);
    m_ccRow = addressRow(block, fieldLabel(tr("Cc:"), m_cc, block), m_cc, 7);
    m_bccRow = addressRow(block, fieldLabel(tr("Bcc:"), m_bcc, block), m_bcc, 7);
    auto* subjectRow = addressRow(block, fieldLabel(tr("Subject:"), m_subject, block), m_subject, 8);
    for (QWidget* row : { m_fromRow, toRow, m_ccRow, m_bccRow, subjectRow })
        column->addWidget(row);
    alignFieldLabels(*block);
    return block;
}

QWidget* ComposeView::buildFormattingBar()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* bar = band(this, row, 14, 5, Theme::controlBackground(), 0.28);
    auto* bold = iconButton(QStringLiteral("bold"), tr("Bold"), bar);
    auto* italic = iconButton(QStringLiteral("italic"), tr("Italic"), bar);
    auto* underline = iconButton(QStringLiteral("underline"), tr("Underline"), bar);
    auto* bullet = iconButton(QStringLiteral("list.bullet"), tr("Bullet List"), bar);
    auto* link = iconButton(QStringLiteral("link"), tr("Insert Link"), bar);
    connect(bold, &QToolButton::clicked, m_controller,
        [this] { m_controller->applyFontTrait(RichComposeController::FontTrait::bold); });
    connect(italic, &QToolButton::clicked, m_controller,
        [this] { m_controller->applyFontTrait(RichComposeController::FontTrait::italic); });
    connect(underline, &QToolButton::clicked, m_controller, &RichComposeController::toggleUnderline);
    connect(bullet, &QToolButton::clicked, m_controller, &RichComposeController::insertBulletItem);
    connect(link, &QToolButton::clicked, this, [this, link] { m_linkPopover->openBelow(*link); });
    auto* separator = new QFrame(bar);
    separator->setFrameShape(QFrame::VLine);
    separator->setFixedSize(9, 14);
    separator->setContentsMargins(4, 0, 4, 0);
    m_formatIndicator = new QLabel(tr("Plain / Clean HTML"), bar);
    m_formatIndicator->setObjectName(QStringLiteral("formatIndicator"));
    m_formatIndicator->setFont(Theme::font(TextStyle::caption2));
    setForeground(*m_formatIndicator, Theme::tertiary());
    row->addWidget(bold);
    row->addWidget(italic);
    row->addWidget(underline);
    row->addWidget(separator);
    row->addWidget(bullet);
    row->addWidget(link);
    row->addStretch(1);
    row->addWidget(m_formatIndicator);
    return bar;
}

QWidget* ComposeView::buildSignatureCard()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* card = band(this, row, 16, 6, Theme::controlBackground(), 0.28);
    m_signatureRail = new QWidget(card);
    m_signatureRail->setFixedSize(3, 24);
    m_signatureRail->setAutoFillBackground(true);
    m_signatureTitle = new QLabel(card);
    m_signatureTitle->setFont(Theme::font(TextStyle::caption, QFont::Medium));
    m_signatureBadge = new QLabel(card);
    m_signatureBadge->setFont(Theme::font(TextStyle::caption2, QFont::Medium));
    m_signatureBadge->setContentsMargins(5, 1, 5, 1);
    m_signatureDetails = new QLabel(card);
    m_signatureDetails->setFont(Theme::font(TextStyle::caption2));
    setForeground(*m_signatureDetails, Theme::secondary());
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(m_signatureTitle);
    titleRow->addWidget(m_signatureBadge);
    titleRow->addStretch(1);
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    column->addLayout(titleRow);
    column->addWidget(m_signatureDetails);
    row->addWidget(m_signatureRail);
    row->addLayout(column, 1);

    m_signatureBand = new QWidget(this);
    auto* layout = new QVBoxLayout(m_signatureBand);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(divider(m_signatureBand));
    layout->addWidget(card);
    return m_signatureBand;
}

QWidget* ComposeView::buildErrorRow()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* strip = band(this, row, 16, 8, Theme::orange(), 0.12);
    auto* icon = new QLabel(strip);
    icon->setPixmap(
        symbolIcon(QStringLiteral("exclamationmark.triangle.fill"), Theme::orange()).pixmap(16, 16));
    m_errorText = new QLabel(strip);
    m_errorText->setObjectName(QStringLiteral("composeError"));
    m_errorText->setFont(Theme::font(TextStyle::callout));
    m_errorText->setWordWrap(true);
    m_errorText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(icon);
    row->addWidget(m_errorText, 1);
    m_errorBand = new QWidget(this);
    m_errorBand->setObjectName(QStringLiteral("composeErrorBand"));
    makeAnnouncing(*m_errorBand, AnnouncementUrgency::alert);
    auto* layout = new QVBoxLayout(m_errorBand);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(divider(m_errorBand));
    layout->addWidget(strip);
    return m_errorBand;
}

QWidget* ComposeView::buildFooter()
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* footer = band(this, row, 16, 10, Theme::controlBackground(), 0.4);
    auto* attach
        = new QPushButton(symbolIcon(QStringLiteral("paperclip"), Theme::primary()), tr("Attach…"), footer);
    attach->setAutoDefault(false);
    connect(attach, &QPushButton::clicked, this, &ComposeView::pickAttachments);
    m_signatureMenu = new QToolButton(footer);
    m_signatureMenu->setObjectName(QStringLiteral("signatureMenu"));
    m_signatureMenu->setIcon(symbolIcon(QStringLiteral("signature"), Theme::primary()));
    m_signatureMenu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_signatureMenu->setPopupMode(QToolButton::InstantPopup);
    m_signatureMenu->setAccessibleName(tr("Signature"));
    auto* menu = new QMenu(m_signatureMenu);
    connect(menu, &QMenu::aboutToShow, this, &ComposeView::rebuildSignatureMenu);
    m_signatureMenu->setMenu(menu);
    m_waitingOn = new QCheckBox(tr("Waiting On after send"), footer);
    m_waitingOn->setFont(Theme::font(TextStyle::callout));
    m_waitingOn->setVisible(m_model->originalMessage().has_value());
    connect(m_waitingOn, &QCheckBox::toggled, m_model, &ComposeModel::setMarkWaitingOnAfterSend);

    m_draftNotice = new QWidget(footer);
    auto* notice = new QHBoxLayout(m_draftNotice);
    notice->setContentsMargins(0, 0, 0, 0);
    notice->setSpacing(6);
    m_draftNoticeText = new QLabel(m_draftNotice);
    m_draftNoticeText->setObjectName(QStringLiteral("draftNotice"));
    m_draftNoticeText->setFont(Theme::font(TextStyle::caption2));
    setForeground(*m_draftNoticeText, Theme::secondary());
    auto* discard = new QPushButton(tr("Discard"), m_draftNotice);
    makeFlat(*discard);
    discard->setAutoDefault(false);
    discard->setFont(Theme::font(TextStyle::caption2));
    discard->setObjectName(QStringLiteral("discardDraft"));
    connect(discard, &QPushButton::clicked, this, &ComposeView::askToDiscard);
    notice->addWidget(m_draftNoticeText);
    notice->addWidget(discard);
    m_smtpStatus = new QLabel(footer);
    m_smtpStatus->setObjectName(QStringLiteral("smtpStatus"));
    m_smtpStatus->setFont(Theme::font(TextStyle::caption));
    setForeground(*m_smtpStatus, Theme::secondary());

    row->addWidget(attach);
    row->addWidget(m_signatureMenu);
    row->addWidget(m_waitingOn);
    row->addWidget(&m_spelling->languagePicker());
    row->addStretch(1);
    row->addWidget(m_draftNotice);
    row->addWidget(m_smtpStatus);
    return footer;
}

// --- Following the model ---------------------------------------------------------------------------

void ComposeView::refreshFromAccounts()
{
    const QList<IMAPAccount> accounts = m_store.accounts();
    m_from->clear();
    for (const IMAPAccount& account : accounts)
        m_from->addItem(account.label() + QStringLiteral(" <") + account.emailAddress + u'>', account.id);
    const std::optional<QUuid> chosen = m_model->selectedAccountID();
    m_from->setCurrentIndex(chosen ? m_from->findData(*chosen) : (accounts.isEmpty() ? -1 : 0));
    m_fromRow->setVisible(accounts.size() >= 2);
}

void ComposeView::refreshRecipients()
{
    const std::pair<QLineEdit*, const QString*> fields[] = {
        { m_to, &m_model->toText() },
        { m_cc, &m_model->ccText() },
        { m_bcc, &m_model->bccText() },
    };
    for (const auto& [field, text] : fields) {
        if (field->text() != *text) {
            field->setText(*text);
            // A list filled in for the user, as by Reply All, shows its start rather than its tail.
            field->setCursorPosition(0);
        }
    }
    m_ccRow->setVisible(m_model->showCcBcc());
    m_bccRow->setVisible(m_model->showCcBcc());
    m_ccBccButton->setVisible(!m_model->showCcBcc());
}

void ComposeView::refreshSendState()
{
    m_send->setEnabled(m_model->canSend());
    m_progress->setVisible(m_model->isSending());
}

void ComposeView::refreshAttachments()
{
    QLayout& chips = *m_attachmentRow->layout();
    clearLayout(chips);
    for (const OutgoingAttachment& attachment : m_model->attachments()) {
        auto* chip = new QFrame(m_attachmentRow);
        chip->setObjectName(QStringLiteral("attachmentChip"));
        chip->setStyleSheet(QStringLiteral("#attachmentChip { background: %1; border-radius: 11px; }")
                                .arg(Theme::controlBackground().name()));
        auto* layout = new QHBoxLayout(chip);
        layout->setContentsMargins(8, 4, 8, 4);
        layout->setSpacing(6);
        auto* clip = new QLabel(chip);
        clip->setPixmap(symbolIcon(QStringLiteral("paperclip"), Theme::secondary()).pixmap(12, 12));
        auto* name = new QLabel(attachment.filename, chip);
        name->setFont(Theme::font(TextStyle::caption));
        auto* remove = new QToolButton(chip);
        remove->setAutoRaise(true);
        remove->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill"), Theme::secondary()));
        remove->setIconSize(QSize(12, 12));
        remove->setAccessibleName(tr("Remove %1").arg(attachment.filename));
        connect(remove, &QToolButton::clicked, m_model,
            [model = m_model, id = attachment.id] { model->removeAttachment(id); });
        layout->addWidget(clip);
        layout->addWidget(name);
        layout->addWidget(remove);
        chips.addWidget(chip);
    }
    static_cast<QHBoxLayout&>(chips).addStretch(1);
    m_attachmentBand->setVisible(!m_model->attachments().isEmpty());
}

void ComposeView::refreshSignature()
{
    const std::optional<EmailSignature> signature = m_model->selectedSignature();
    m_signatureMenu->setText(signature ? signature->title : tr("No Signature"));
    m_signatureBand->setVisible(signature.has_value());
    if (!signature)
        return;
    QPalette rail = m_signatureRail->palette();
    rail.setColor(QPalette::Window, colorFromHex(signature->accentColorHex));
    m_signatureRail->setPalette(rail);
    m_signatureTitle->setText(tr("Signature: %1").arg(signature->title));
    const bool shared = m_store.isSignatureAdminControlled(*signature);
    const QColor badge = shared ? Theme::blue() : Theme::secondary();
    m_signatureBadge->setText(shared ? tr("Shared · Auto") : tr("Private"));
    m_signatureBadge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 7px;")
                                        .arg(badge.name(), withOpacity(badge, 0.14).name(QColor::HexArgb)));
    m_signatureDetails->setText(signatureDetails(*signature));
}

void ComposeView::askToDiscard()
{
    auto* question = new QMessageBox(QMessageBox::Warning, tr("Discard Draft?"),
        tr("The text of this message and its attached files will be deleted."), QMessageBox::NoButton, this);
    question->setObjectName(QStringLiteral("discardQuestion"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::WindowModal);
    QPushButton* discard = question->addButton(tr("Discard"), QMessageBox::DestructiveRole);
    // Enter or Escape keeps the draft: only a deliberate click deletes it.
    question->setDefaultButton(question->addButton(QMessageBox::Cancel));
    connect(question, &QDialog::finished, m_model, [question, discard, model = m_model] {
        if (question->clickedButton() == discard)
            model->discardDraft();
    });
    question->open();
}

void ComposeView::rebuildSignatureMenu()
{
    QMenu& menu = *m_signatureMenu->menu();
    menu.clear();
    const std::optional<QString> chosen = m_model->selectedSignatureID();
    QAction* none = menu.addAction(tr("No Signature"));
    none->setCheckable(true);
    none->setChecked(!chosen);
    connect(none, &QAction::triggered, m_model, [this] { m_model->chooseSignature(std::nullopt); });
    const QList<EmailSignature> signatures = m_store.signatures();
    if (!signatures.isEmpty())
        menu.addSeparator();
    for (const EmailSignature& signature : signatures) {
        const QString label = m_store.isSignatureAdminControlled(signature)
            ? tr("%1 (Shared)", "a signature an admin keeps").arg(signature.title)
            : signature.title;
        QAction* entry = menu.addAction(label);
        entry->setCheckable(true);
        entry->setChecked(chosen == signature.id);
        connect(
            entry, &QAction::triggered, m_model, [this, id = signature.id] { m_model->chooseSignature(id); });
    }
}

void ComposeView::refreshError()
{
    const std::optional<QString> error = m_model->errorMessage();
    const QString text = error ? *error : m_attachError;
    m_errorText->setText(text);
    // Said as it appears, and again when another error takes its place.
    if (!text.isEmpty() && text != m_errorBand->accessibleName())
        announce(*m_errorBand, text);
    m_errorBand->setVisible(!text.isEmpty());
}

void ComposeView::refreshFooterStatus()
{
    const bool notice = m_model->hasAutosavedOnce() || m_model->didRestoreDraft();
    m_draftNotice->setVisible(notice);
    m_draftNoticeText->setText(m_model->didRestoreDraft() ? tr("Draft restored") : tr("Draft saved"));
    const std::optional<IMAPAccount> account = m_model->selectedAccount();
    m_smtpStatus->setVisible(!notice && account.has_value());
    if (account)
        m_smtpStatus->setText(tr("SMTP: %1:%2").arg(account->smtpHost).arg(account->smtpPort));
}

void ComposeView::pickAttachments()
{
    const QStringList paths = m_dialogs->chooseFilesToAttach(this);
    if (!paths.isEmpty())
        attachFiles(paths);
}

void ComposeView::attachFiles(const QStringList& paths)
{
    QStringList files;
    QStringList folders;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir())
            folders.append(QDir(path).dirName());  // also for a path that ends in "/"
        else
            files.append(path);
    }
    const QStringList skipped = files.isEmpty() ? QStringList() : m_model->attachFiles(files);
    QStringList reasons;
    if (!folders.isEmpty())
        reasons.append(tr("Folders cannot be attached: %1. Attach the files in them, or a "
                          "compressed copy of the folder.")
                           .arg(folders.join(QStringLiteral(", "))));
    if (!skipped.isEmpty())
        reasons.append(tr("Not attached (unreadable or larger than 100 MB): %1")
                           .arg(skipped.join(QStringLiteral(", "))));
    m_attachError = reasons.join(u' ');
    refreshError();
}

}  // namespace kaplo
