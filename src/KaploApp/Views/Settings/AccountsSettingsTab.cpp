#include "Views/Settings/AccountsSettingsTab.h"

#include "State/MailStore.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"
#include "Views/Settings/SettingsControls.h"
#include "Views/Settings/SettingsView.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kaplo {

namespace {

constexpr int tabPadding = 18;
constexpr int clientIDsMaximumWidth = 420;
constexpr int accountSymbolSize = 26;

QString signInBadgeText(MailAuthMethod method)
{
    switch (method) {
    case MailAuthMethod::password:
        return QStringLiteral("IMAP");
    case MailAuthMethod::googleOAuth2:
        return QStringLiteral("Google OAuth2");
    case MailAuthMethod::microsoftOAuth2:
        return QStringLiteral("Microsoft 365 OAuth2");
    }
    Q_UNREACHABLE();
}

// The account's address and both servers, ports without digit grouping.
QString captionOf(const IMAPAccount& account)
{
    return QStringLiteral("%1 · IMAP %2:%3 · SMTP %4:%5")
        .arg(account.emailAddress, account.host, QString::number(account.port), account.smtpHost,
            QString::number(account.smtpPort));
}

QPushButton* smallButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(uiText(title), parent);
    button->setFont(Theme::font(TextStyle::callout));
    return button;
}

// A picker with its label in front, both small.
QComboBox* labelledPicker(const QString& label, QHBoxLayout& row, QWidget* parent)
{
    QLabel* caption = plainLabel(label, Theme::font(TextStyle::callout), Theme::primary(), parent);
    auto* picker = new QComboBox(parent);
    picker->setFont(Theme::font(TextStyle::callout));
    // The items come after the row is first shown (a desk added later among them): the picker follows
    // the longest, so that no desk name is cut.
    picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    picker->setAccessibleName(label);
    caption->setBuddy(picker);
    row.addWidget(caption);
    row.addWidget(picker);
    return picker;
}

QLineEdit* clientIDField(const QString& label, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setFont(Theme::font(TextStyle::caption));
    return field;
}

}  // namespace

AccountSettingsRow::AccountSettingsRow(bool belowAnother, QWidget* parent)
    : QWidget(parent)
    , m_title(plainLabel(QString(), Theme::font(TextStyle::headline), Theme::primary(), this))
    , m_badges(new QHBoxLayout)
    , m_caption(plainLabel(QString(), Theme::font(TextStyle::caption), Theme::secondary(), this))
    , m_edit(smallButton(tr("Edit…"), this))
    , m_remove(smallButton(tr("Remove"), this))
{
    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbolIcon(QStringLiteral("envelope.circle.fill"), Theme::accent())
                          .pixmap(accountSymbolSize, accountSymbolSize));

    // The address and both servers wrap rather than push the buttons out of the window.
    m_caption->setWordWrap(true);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(6);
    titleLine->addWidget(m_title);
    titleLine->addLayout(m_badges);
    titleLine->addStretch();
    m_badges->setSpacing(6);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addLayout(titleLine);
    text->addWidget(m_caption);

    auto* firstLine = new QHBoxLayout;
    firstLine->setSpacing(12);
    firstLine->addWidget(symbol);
    firstLine->addLayout(text, 1);
    firstLine->addWidget(m_edit);
    firstLine->addWidget(m_remove);

    auto* secondLine = new QHBoxLayout;
    secondLine->setSpacing(12);
    m_desk = labelledPicker(tr("Deliver to Desk"), *secondLine, this);
    m_privacy = labelledPicker(tr("Incoming Privacy"), *secondLine, this);
    for (const CorrespondenceVisibility visibility : allCases<CorrespondenceVisibility>())
        m_privacy->addItem(title(visibility), QVariant::fromValue(static_cast<int>(visibility)));
    secondLine->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(8);
    if (belowAnother)
        layout->addWidget(sunkenDivider(this));
    layout->addLayout(firstLine);
    layout->addLayout(secondLine);

    connect(m_edit, &QPushButton::clicked, this, [this] { Q_EMIT editRequested(m_account); });
    connect(m_remove, &QPushButton::clicked, this, [this] { Q_EMIT removeRequested(m_account); });
    connect(m_desk, &QComboBox::activated, this, &AccountSettingsRow::reportRouting);
    connect(m_privacy, &QComboBox::activated, this, &AccountSettingsRow::reportRouting);
}

void AccountSettingsRow::show(const IMAPAccount& account, const QList<Desk>& desks, bool canEdit)
{
    m_account = account;
    m_title->setText(account.label());
    m_caption->setText(captionOf(account));
    while (QLayoutItem* item = m_badges->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_badges->addWidget(new CapsuleBadge(
        signInBadgeText(account.authMethod), Theme::primary(), withOpacity(Theme::secondary(), 0.14), this));
    if (account.defaultIncomingVisibility == CorrespondenceVisibility::sharedOnDesk)
        //: badge: the account's incoming mail is shared on its desk
        m_badges->addWidget(
            new CapsuleBadge(tr("Shared"), Theme::blue(), withOpacity(Theme::blue(), 0.14), this));

    const QSignalBlocker deskBlocker(m_desk);
    const QSignalBlocker privacyBlocker(m_privacy);
    m_desk->clear();
    for (const Desk& desk : desks)
        m_desk->addItem(desk.name, desk.id);
    m_desk->setCurrentIndex(m_desk->findData(account.deskID));
    m_privacy->setCurrentIndex(m_privacy->findData(static_cast<int>(account.defaultIncomingVisibility)));
    for (QWidget* control : { static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_remove),
             static_cast<QWidget*>(m_desk), static_cast<QWidget*>(m_privacy) })
        control->setEnabled(canEdit);
}

void AccountSettingsRow::reportRouting()
{
    const QString deskID = m_desk->currentIndex() < 0 ? m_account.deskID : m_desk->currentData().toString();
    const auto visibility = static_cast<CorrespondenceVisibility>(m_privacy->currentData().toInt());
    if (deskID == m_account.deskID && visibility == m_account.defaultIncomingVisibility)
        return;
    Q_EMIT routingChosen(m_account, deskID, visibility);
}

AccountsSettingsTab::AccountsSettingsTab(SettingsContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_accountArea(new QStackedLayout)
    , m_rowsLayout(new QVBoxLayout)
    , m_clientIDs(new DisclosureSection(tr("OAuth2 Client IDs (Google & Microsoft 365)"), this))
    , m_googleClientID(clientIDField(tr("Google Desktop OAuth Client ID"), this))
    , m_microsoftClientID(clientIDField(tr("Microsoft 365 Public Client ID"), this))
{
    auto* empty
        = new EmptyState(QStringLiteral("person.crop.circle.badge.plus"), tr("No Accounts Configured"),
            tr("Add an IMAP account to sync your inbox into Reception."), tr("Add Account…"), this);
    connect(empty, &EmptyState::actionTriggered, this, &AccountsSettingsTab::addAccount);

    auto* list = new QScrollArea(this);
    list->setObjectName(QStringLiteral("AccountList"));
    list->setAccessibleName(tr("Accounts"));
    // Tab goes to the accounts' buttons, and the list scrolls to the one that has the keyboard.
    list->setFocusPolicy(Qt::NoFocus);
    list->setFrameShape(QFrame::StyledPanel);
    list->setWidgetResizable(true);
    auto* rows = new QWidget(list);
    rows->setLayout(m_rowsLayout);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_rowsLayout->addStretch();
    list->setWidget(rows);
    m_accountArea->addWidget(empty);
    m_accountArea->addWidget(list);

    auto* add = new QPushButton(uiText(tr("Add Account…")), this);
    connect(add, &QPushButton::clicked, this, &AccountsSettingsTab::addAccount);
    m_clientIDs->setMaximumWidth(clientIDsMaximumWidth);
    m_clientIDs->setFont(Theme::font(TextStyle::caption));
    m_clientIDs->contentLayout().setSpacing(6);
    m_clientIDs->contentLayout().setContentsMargins(0, 6, 0, 0);
    m_clientIDs->contentLayout().addWidget(m_googleClientID);
    m_clientIDs->contentLayout().addWidget(m_microsoftClientID);
    auto* bottomBar = new QHBoxLayout;
    bottomBar->addWidget(add, 0, Qt::AlignTop);
    bottomBar->addStretch();
    bottomBar->addWidget(m_clientIDs, 1, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(tabPadding, tabPadding, tabPadding, tabPadding);
    layout->setSpacing(12);
    layout->addLayout(m_accountArea, 1);
    layout->addLayout(bottomBar);

    // Every keystroke is stored as typed; the sign-in trims the value when it uses it.
    MailStore& store = m_context.store;
    connect(m_googleClientID, &QLineEdit::textEdited, &store, &MailStore::setGoogleOAuthClientID);
    connect(m_microsoftClientID, &QLineEdit::textEdited, &store, &MailStore::setMicrosoftOAuthClientID);
    connect(&store, &MailStore::googleOAuthClientIDChanged, this, &AccountsSettingsTab::showClientIDs);
    connect(&store, &MailStore::microsoftOAuthClientIDChanged, this, &AccountsSettingsTab::showClientIDs);
    for (auto changed :
        { &MailStore::accountsChanged, &MailStore::desksChanged, &MailStore::teamSessionChanged })
        connect(&store, changed, this, &AccountsSettingsTab::showAccounts);
    showAccounts();
    showClientIDs();
}

void AccountsSettingsTab::showAccounts()
{
    const MailStore& store = m_context.store;
    const QList<IMAPAccount>& accounts = store.accounts();
    // Rows stay while the same accounts are listed, so that a picker keeps the keyboard focus when its
    // change reloads the accounts.
    QList<QUuid> shownIDs;
    for (const AccountSettingsRow* row : m_rows)
        shownIDs.append(row->account().id);
    QList<QUuid> listedIDs;
    for (const IMAPAccount& account : accounts)
        listedIDs.append(account.id);
    if (shownIDs != listedIDs) {
        qDeleteAll(m_rows);
        m_rows.clear();
        for (qsizetype index = 0; index < accounts.size(); ++index) {
            auto* row = new AccountSettingsRow(index > 0, this);
            connect(row, &AccountSettingsRow::editRequested, this, &AccountsSettingsTab::editAccount);
            connect(row, &AccountSettingsRow::removeRequested, this, &AccountsSettingsTab::removeAccount);
            connect(row, &AccountSettingsRow::routingChosen, this, &AccountsSettingsTab::routeAccount);
            m_rowsLayout->insertWidget(static_cast<int>(index), row);
            m_rows.append(row);
        }
    }
    for (qsizetype index = 0; index < accounts.size(); ++index)
        m_rows.at(index)->show(accounts.at(index), store.desks(), store.canEdit(accounts.at(index)));
    m_accountArea->setCurrentIndex(accounts.isEmpty() ? 0 : 1);
}

void AccountsSettingsTab::showClientIDs()
{
    const MailStore& store = m_context.store;
    if (m_googleClientID->text() != store.googleOAuthClientID())
        m_googleClientID->setText(store.googleOAuthClientID());
    if (m_microsoftClientID->text() != store.microsoftOAuthClientID())
        m_microsoftClientID->setText(store.microsoftOAuthClientID());
}

void AccountsSettingsTab::addAccount()
{
    m_context.raiseMainWindow();
    m_context.store.setShowAddAccountSheet(true);
}

void AccountsSettingsTab::editAccount(const IMAPAccount& account)
{
    m_context.raiseMainWindow();
    m_context.store.setEditingAccount(account);
}

void AccountsSettingsTab::removeAccount(const IMAPAccount& account)
{
    const ConfirmationRequest request { tr("Remove Mail Account?"),
        tr("This removes %1 and its local cache from Fennowick. Messages on your mail server are "
           "not affected.")
            .arg(account.emailAddress),
        tr("Remove Account"), true };
    if (m_context.confirmations.confirm(this, request))
        m_context.store.removeAccount(account);
}

void AccountsSettingsTab::routeAccount(
    const IMAPAccount& account, const QString& deskID, CorrespondenceVisibility visibility)
{
    m_context.store.updateAccountRouting(account, deskID, visibility);
}

}  // namespace kaplo
