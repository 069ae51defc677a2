#include "Views/Setup/WelcomeOnboardingSheet.h"

#include "State/CallOutcome.h"
#include "Views/Look/ButtonStyles.h"
#include "Views/Look/EditorialIllustration.h"
#include "Views/Look/KaploLottieBadge.h"
#include "Views/Look/RoundedPanel.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"
#include "Views/Settings/SettingsControls.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

namespace kaplo {

// --- The form's pure rules ------------------------------------------------------------------------

QString toString(SetupChoice choice)
{
    switch (choice) {
    case SetupChoice::solo:
        return QStringLiteral("solo");
    case SetupChoice::createTeam:
        return QStringLiteral("createTeam");
    case SetupChoice::joinTeam:
        return QStringLiteral("joinTeam");
    case SetupChoice::signIn:
        return QStringLiteral("signIn");
    }
    Q_UNREACHABLE();
}

template <> QList<SetupChoice> allCases<SetupChoice>()
{
    return { SetupChoice::solo, SetupChoice::createTeam, SetupChoice::joinTeam, SetupChoice::signIn };
}

std::optional<TeamFormMode> WelcomeTeamForm::mode() const
{
    switch (choice) {
    case SetupChoice::solo:
        return std::nullopt;
    case SetupChoice::createTeam:
        return TeamFormMode::create;
    case SetupChoice::joinTeam:
        return TeamFormMode::join;
    case SetupChoice::signIn:
        if (!showForgotPassword)
            return TeamFormMode::signIn;
        return resetCodeSent ? TeamFormMode::resetCompletion : TeamFormMode::resetRequest;
    }
    Q_UNREACHABLE();
}

QString teamHeaderLabel(const WelcomeTeamForm& form)
{
    const std::optional<TeamFormMode> mode = form.mode();
    if (!mode)
        return QString();
    switch (*mode) {
    case TeamFormMode::create:
        return WelcomeOnboardingDialog::tr("Create a Team Workspace (Admin)");
    case TeamFormMode::join:
        return WelcomeOnboardingDialog::tr("Join Existing Team with Invite Code");
    case TeamFormMode::signIn:
        return WelcomeOnboardingDialog::tr("Sign In to Team Workspace");
    case TeamFormMode::resetRequest:
    case TeamFormMode::resetCompletion:
        return WelcomeOnboardingDialog::tr("Reset Password");
    }
    Q_UNREACHABLE();
}

QString primaryTeamButtonTitle(const WelcomeTeamForm& form)
{
    if (form.isBusy)
        return WelcomeOnboardingDialog::tr("Connecting…");
    const std::optional<TeamFormMode> mode = form.mode();
    if (!mode)
        return WelcomeOnboardingDialog::tr("Continue");
    switch (*mode) {
    case TeamFormMode::create:
        return WelcomeOnboardingDialog::tr("Create Team & Continue");
    case TeamFormMode::join:
        return WelcomeOnboardingDialog::tr("Join Team");
    case TeamFormMode::signIn:
        return WelcomeOnboardingDialog::tr("Sign In");
    case TeamFormMode::resetRequest:
        return WelcomeOnboardingDialog::tr("Send Reset Code");
    case TeamFormMode::resetCompletion:
        return WelcomeOnboardingDialog::tr("Reset & Sign In");
    }
    Q_UNREACHABLE();
}

bool canSubmitTeamForm(const WelcomeTeamForm& form)
{
    if (form.email.trimmed().isEmpty() || form.serverURL.trimmed().isEmpty())
        return false;
    // Measured as typed: spaces around a password are part of it.
    const bool longPassword = form.password.size() >= 8;
    const std::optional<TeamFormMode> mode = form.mode();
    if (!mode)
        return true;
    switch (*mode) {
    case TeamFormMode::create:
        return !form.name.trimmed().isEmpty() && longPassword;
    case TeamFormMode::join:
        return !form.name.trimmed().isEmpty() && longPassword && !form.inviteCode.trimmed().isEmpty();
    case TeamFormMode::signIn:
        return longPassword;
    case TeamFormMode::resetRequest:
        return true;
    case TeamFormMode::resetCompletion:
        return !form.resetCode.isEmpty() && longPassword;
    }
    Q_UNREACHABLE();
}

// --- ChoiceCard ------------------------------------------------------------------------------------

namespace {

constexpr int cardIconSize = 32;
constexpr int cardPadding = 10;
constexpr int cardSpacing = 10;

// `name` in English names the field; translated, it is its placeholder and what a screen reader says.
// `name` names the field for a screen reader and is its placeholder unless `placeholder` gives one that
// shows what to type.
QLineEdit* formField(
    const char* name, QWidget* parent, bool hidesText = false, const QString& placeholder = {})
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromUtf8(name));
    field->setAccessibleName(WelcomeOnboardingDialog::tr(name));
    field->setPlaceholderText(placeholder.isEmpty() ? field->accessibleName() : placeholder);
    if (hidesText)
        field->setEchoMode(QLineEdit::Password);
    return field;
}

}  // namespace

ChoiceCard::ChoiceCard(
    SetupChoice choice, const QString& title, QString subtitle, QString symbol, QColor color, QWidget* parent)
    : QAbstractButton(parent)
    , m_choice(choice)
    , m_subtitle(std::move(subtitle))
    , m_symbol(std::move(symbol))
    , m_color(std::move(color))
{
    setText(title);
    setObjectName(QStringLiteral("choiceCard:") + toString(choice));
    setAccessibleName(title);
    setAccessibleDescription(m_subtitle);
    setCheckable(true);
    setAutoExclusive(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ChoiceCard::sizeHint() const
{
    const QFontMetrics title(Theme::font(TextStyle::callout, QFont::DemiBold));
    const QFontMetrics subtitle(Theme::font(TextStyle::caption2));
    return QSize(190, std::max(cardIconSize, title.height() + 1 + subtitle.height()) + 2 * cardPadding);
}

void ChoiceCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = isChecked();
    const QRectF face = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setBrush(selected ? withOpacity(m_color, 0.09) : Theme::controlBackground());
    painter.setPen(selected ? QPen(m_color, 1.5) : QPen(withOpacity(Theme::primary(), 0.12), 1));
    painter.drawRoundedRect(face, 10, 10);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(Theme::accent(), 0.6), 2));
        painter.drawRoundedRect(face.adjusted(2, 2, -2, -2), 8, 8);
    }

    const QRectF content = QRectF(rect()).adjusted(cardPadding, cardPadding, -cardPadding, -cardPadding);
    const QRectF tile(content.left(), content.center().y() - cardIconSize / 2.0, cardIconSize, cardIconSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected ? m_color : withOpacity(m_color, 0.14));
    painter.drawRoundedRect(tile, 8, 8);
    paintSymbol(painter, tile.adjusted(8, 8, -8, -8), m_symbol, selected ? QColor(Qt::white) : m_color,
        SymbolWeight::semibold);

    const QFont titleFont = Theme::font(TextStyle::callout, QFont::DemiBold);
    const QFont subtitleFont = Theme::font(TextStyle::caption2);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    const qreal left = tile.right() + cardSpacing;
    const qreal width = content.right() - left;
    qreal top = content.center().y() - (titleMetrics.height() + 1 + subtitleMetrics.height()) / 2;
    painter.setFont(titleFont);
    painter.setPen(Theme::primary());
    painter.drawText(QRectF(left, top, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(text(), Qt::ElideRight, width));
    top += titleMetrics.height() + 1;
    painter.setFont(subtitleFont);
    painter.setPen(Theme::secondary());
    painter.drawText(QRectF(left, top, width, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        subtitleMetrics.elidedText(m_subtitle, Qt::ElideRight, width));
}

// --- WelcomeOnboardingDialog ----------------------------------------------------------------------

WelcomeOnboardingDialog::WelcomeOnboardingDialog(MailStore& store, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
{
    m_form.serverURL = store.lastTeamServerURL();
    setWindowTitle(tr("Welcome to Fennowick"));
    setObjectName(QStringLiteral("welcomeSheet"));
    setFixedWidth(650);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(sunkenDivider(this));

    auto* body = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(20, 20, 20, 20);
    bodyColumn->setSpacing(14);
    auto* cards = new QHBoxLayout;
    cards->setSpacing(10);
    const struct {
        SetupChoice choice;
        QString title;
        QString subtitle;
        QString symbol;
        QColor color;
    } choices[] = {
        { SetupChoice::solo, tr("Use Solo"), tr("Personal computer setup"), QStringLiteral("laptopcomputer"),
            Theme::blue() },
        { SetupChoice::createTeam, tr("Create Team"), tr("Start shared workspace"),
            QStringLiteral("person.2.badge.gearshape"), Theme::teal() },
        { SetupChoice::joinTeam, WelcomeOnboardingDialog::tr("Join Team"), tr("Have an invite code"),
            QStringLiteral("ticket.fill"), Theme::purple() },
    };
    for (const auto& card : choices) {
        auto* button = new ChoiceCard(card.choice, card.title, card.subtitle, card.symbol, card.color, body);
        connect(
            button, &QAbstractButton::clicked, this, [this, choice = card.choice] { selectChoice(choice); });
        cards->addWidget(button, 1);
        m_cards.append(button);
    }
    bodyColumn->addLayout(cards);

    m_inviteServerStrip = buildConfirmationStrip(
        m_inviteServerText, tr("Trust This Server"), tr("Ignore"), m_trustServer, m_ignoreServer);
    m_inviteServerStrip->setObjectName(QStringLiteral("inviteServerConfirmation"));
    m_inviteServerText->setObjectName(QStringLiteral("inviteServerText"));
    // The answer takes the question's place, as wide and as tall as it was (the one-line answer would
    // shrink the strip of a two-line question): nothing moves under the pointer.
    for (QPushButton* answer : { m_trustServer, m_ignoreServer }) {
        QSizePolicy policy = answer->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        answer->setSizePolicy(policy);
    }
    const auto keepQuestionsHeight
        = [this] { m_inviteServerStrip->setMinimumHeight(m_inviteServerStrip->height()); };
    connect(m_trustServer, &QPushButton::clicked, this, [this, keepQuestionsHeight] {
        if (const std::optional<QString>& server = m_store.inviteServerAwaitingConfirmation())
            m_inviteServerAnswer
                = tr("This invite uses the team server %1.").arg(MailStore::teamServerHost(*server));
        keepQuestionsHeight();
        m_store.confirmInviteServer();
    });
    connect(m_ignoreServer, &QPushButton::clicked, this, [this, keepQuestionsHeight] {
        m_inviteServerAnswer = tr("The invite link's server was ignored. Enter your team's server below.");
        keepQuestionsHeight();
        m_store.declineInviteServer();
    });
    bodyColumn->addWidget(m_inviteServerStrip);

    // Two panels of which one shows, not a stacked widget: a stack measures its height for a width over
    // every page, the hidden one included, and the sheet would keep the taller panel's height.
    m_soloPanel = buildSoloPanel();
    m_teamPanel = buildTeamForm();
    bodyColumn->addWidget(m_soloPanel);
    bodyColumn->addWidget(m_teamPanel);
    column->addWidget(body);
    // Height the sheet has beyond its content goes below the body, never into the header band.
    column->addStretch(1);

    // The invite link's server joins the form once the user trusts it.
    connect(&m_store, &MailStore::pendingInviteServerURLChanged, this, [this] {
        if (m_store.pendingInviteServerURL() && !m_store.pendingInviteServerURL()->isEmpty())
            m_form.serverURL = *m_store.pendingInviteServerURL();
        refresh();
    });
    connect(&m_store, &MailStore::inviteServerAwaitingConfirmationChanged, this,
        &WelcomeOnboardingDialog::refresh);
    refresh();
}

QWidget* WelcomeOnboardingDialog::buildHeader()
{
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("welcomeHeader"));
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    fillBackground(*header, withOpacity(Theme::controlBackground(), 0.65));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(18);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* badge = new KaploLottieBadge(KaploLottieAsset::fennowick, LottieLoopMode::playOnce, 34, header);
    badge->setObjectName(QStringLiteral("welcomeBadge"));
    titleRow->addWidget(badge);
    QLabel* title
        = styledLabel(tr("Welcome to Fennowick"), TextStyle::body, QFont::Bold, Theme::primary(), header);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 22.0 / 13.0);
    title->setFont(titleFont);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    QLabel* intro = styledLabel(tr("Incoming mail lands at Reception. Route work to colour-coded "
                                   "Trays, defer with reminders, or file away until your Desk is "
                                   "clear."),
        TextStyle::callout, QFont::Normal, Theme::secondary(), header);
    intro->setWordWrap(true);
    texts->addWidget(intro);
    row->addLayout(texts, 1);
    row->addSpacing(10);
    auto* hero = new EditorialIllustration(KaploAssetImage::deskHero, 12, header);
    hero->setFixedSize(170, 110);
    row->addWidget(hero);
    return header;
}

QWidget* WelcomeOnboardingDialog::buildConfirmationStrip(QLabel*& text, const QString& confirmTitle,
    const QString& ignoreTitle, QPushButton*& confirm, QPushButton*& ignore)
{
    auto* strip = new RoundedPanel(10, withOpacity(Theme::orange(), 0.12), std::nullopt, this);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    auto* icon = new QLabel(strip);
    icon->setPixmap(symbolIcon(QStringLiteral("lock.shield"), Theme::orange()).pixmap(16, 16));
    row->addWidget(icon, 0, Qt::AlignTop);
    text = styledLabel(QString(), TextStyle::caption, QFont::Normal, Theme::primary(), strip);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    ignore = new QPushButton(ignoreTitle, strip);
    ignore->setAutoDefault(false);
    row->addWidget(ignore, 0, Qt::AlignVCenter);
    confirm = new QPushButton(confirmTitle, strip);
    confirm->setAutoDefault(false);
    row->addWidget(confirm, 0, Qt::AlignVCenter);
    return strip;
}

QWidget* WelcomeOnboardingDialog::buildSoloPanel()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* note = new RoundedPanel(10, Theme::controlBackground(), std::nullopt, panel);
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(12, 12, 12, 12);
    QLabel* text = styledLabel(tr("Connect your Zoho, Fastmail, iCloud, or any IMAP/SMTP inbox in "
                                  "seconds. Everything stays local in your system keyring and "
                                  "SQLite cache."),
        TextStyle::callout, QFont::Normal, Theme::secondary(), note);
    text->setWordWrap(true);
    noteRow->addWidget(text);
    column->addWidget(note);
    auto* row = new QHBoxLayout;
    auto* signIn = new QPushButton(tr("Already have a Team account? Sign In"), panel);
    makeLink(*signIn);
    connect(signIn, &QPushButton::clicked, this, [this] {
        m_form.choice = SetupChoice::signIn;
        refresh();
    });
    row->addWidget(signIn);
    row->addStretch(1);
    m_connectEmail = new QPushButton(tr("Connect Email Account…"), panel);
    makeProminent(*m_connectEmail);
    connect(m_connectEmail, &QPushButton::clicked, this, &WelcomeOnboardingDialog::connectEmailAccount);
    row->addWidget(m_connectEmail);
    column->addLayout(row);
    column->addStretch(1);
    return panel;
}

QWidget* WelcomeOnboardingDialog::buildTeamForm()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    m_teamHeader = styledLabel(QString(), TextStyle::headline, QFont::DemiBold, Theme::primary(), panel);
    m_teamHeader->setObjectName(QStringLiteral("teamHeader"));
    header->addWidget(m_teamHeader);
    header->addStretch(1);
    m_registeredSignIn = new QPushButton(tr("Already registered? Sign In"), panel);
    makeLink(*m_registeredSignIn);
    connect(m_registeredSignIn, &QPushButton::clicked, this, [this] {
        m_form.choice = SetupChoice::signIn;
        m_form.showForgotPassword = false;
        refresh();
    });
    header->addWidget(m_registeredSignIn);
    column->addLayout(header);

    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(8);
    m_workEmailLabel
        = styledLabel(tr("Work Email"), TextStyle::caption, QFont::Normal, Theme::secondary(), panel);
    m_name = formField(QT_TR_NOOP("Your Name"), panel);
    m_email = formField(QT_TR_NOOP("Work Email (e.g. alex@company.com)"), panel);
    m_password = formField(QT_TR_NOOP("Password (8+ characters)"), panel, true);
    m_orgName = formField(QT_TR_NOOP("Company / Team Name"), panel);
    m_inviteCode = formField(QT_TR_NOOP("Invite Code"), panel, false, inviteCodePlaceholder());
    m_serverURL = formField(QT_TR_NOOP("Team Server URL"), panel, false, teamServerPlaceholder());
    m_resetCode = formField(QT_TR_NOOP("6-digit Reset Code"), panel);
    // The reset's new password is the sign-in password field's value under another label.
    m_newPassword = formField(QT_TR_NOOP("New Password (8+ chars)"), panel, true);
    const std::pair<QLineEdit*, QString WelcomeTeamForm::*> bindings[] = {
        { m_name, &WelcomeTeamForm::name },
        { m_email, &WelcomeTeamForm::email },
        { m_password, &WelcomeTeamForm::password },
        { m_newPassword, &WelcomeTeamForm::password },
        { m_orgName, &WelcomeTeamForm::orgName },
        { m_inviteCode, &WelcomeTeamForm::inviteCode },
        { m_serverURL, &WelcomeTeamForm::serverURL },
        { m_resetCode, &WelcomeTeamForm::resetCode },
    };
    for (const auto& [field, member] : bindings) {
        connect(field, &QLineEdit::textEdited, this, [this, member = member](const QString& text) {
            m_form.*member = text;
            if (member == &WelcomeTeamForm::serverURL)
                m_serverAwaitingConfirmation.reset();
            refresh();
        });
    }
    column->addLayout(m_grid);

    QPushButton* confirmServer = nullptr;
    QPushButton* cancelServer = nullptr;
    m_serverStrip = buildConfirmationStrip(m_serverStripText, WelcomeOnboardingDialog::tr("Continue"),
        tr("Cancel"), confirmServer, cancelServer);
    m_serverStrip->setObjectName(QStringLiteral("serverConfirmation"));
    m_serverStripText->setObjectName(QStringLiteral("serverConfirmationText"));
    connect(confirmServer, &QPushButton::clicked, this, &WelcomeOnboardingDialog::sendTeamRequest);
    connect(cancelServer, &QPushButton::clicked, this, [this] {
        m_serverAwaitingConfirmation.reset();
        refresh();
    });
    column->addWidget(m_serverStrip);

    m_error = styledLabel(QString(), TextStyle::caption, QFont::Normal, Theme::red(), panel);
    m_error->setObjectName(QStringLiteral("teamError"));
    m_error->setWordWrap(true);
    column->addWidget(m_error);
    m_info = styledLabel(QString(), TextStyle::caption, QFont::Normal, Theme::green(), panel);
    m_info->setObjectName(QStringLiteral("teamInfo"));
    m_info->setWordWrap(true);
    column->addWidget(m_info);

    auto* buttons = new QHBoxLayout;
    m_forgotPassword = new QPushButton(panel);
    m_forgotPassword->setObjectName(QStringLiteral("forgotPassword"));
    makeLink(*m_forgotPassword);
    connect(m_forgotPassword, &QPushButton::clicked, this, [this] {
        m_form.showForgotPassword = !m_form.showForgotPassword;
        m_form.resetCodeSent = false;
        m_errorMessage.reset();
        m_infoMessage.reset();
        refresh();
    });
    buttons->addWidget(m_forgotPassword);
    buttons->addStretch(1);
    m_skip = new QPushButton(tr("Skip for Now"), panel);
    m_skip->setAutoDefault(false);
    connect(m_skip, &QPushButton::clicked, this, &WelcomeOnboardingDialog::skipForNow);
    buttons->addWidget(m_skip);
    m_primary = new QPushButton(panel);
    m_primary->setObjectName(QStringLiteral("primaryTeamAction"));
    makeProminent(*m_primary);
    connect(m_primary, &QPushButton::clicked, this, &WelcomeOnboardingDialog::submitTeamForm);
    buttons->addWidget(m_primary);
    column->addLayout(buttons);
    return panel;
}

void WelcomeOnboardingDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (std::exchange(m_appeared, true))
        return;
    applyPendingInvite();
}

void WelcomeOnboardingDialog::applyPendingInvite()
{
    const std::optional<QString>& code = m_store.pendingInviteCode();
    const bool invited = code && !code->isEmpty();
    if (invited) {
        m_form.choice = SetupChoice::joinTeam;
        m_form.inviteCode = *code;
    }
    const std::optional<QString>& server = m_store.pendingInviteServerURL();
    if (server && !server->isEmpty())
        m_form.serverURL = *server;
    refresh();
    // The invite chose the form: typing starts in its first field, not on the first card, where a Space
    // would switch to Use Solo.
    if (invited)
        m_name->setFocus(Qt::OtherFocusReason);
}

void WelcomeOnboardingDialog::selectChoice(SetupChoice choice)
{
    m_form.choice = choice;
    m_form.showForgotPassword = false;
    m_errorMessage.reset();
    m_infoMessage.reset();
    refresh();
}

void WelcomeOnboardingDialog::connectEmailAccount()
{
    m_store.setHasCompletedOnboarding(true);
    m_store.setPendingInviteCode(std::nullopt);
    done(QDialog::Accepted);
    // After the welcome sheet has closed, so that the sheets host presents the account sheet next.
    m_store.setShowAddAccountSheet(true);
}

void WelcomeOnboardingDialog::skipForNow()
{
    m_store.setHasCompletedOnboarding(true);
    done(QDialog::Rejected);
}

void WelcomeOnboardingDialog::reject()
{
    // Escape: "Skip for Now" in the team form; in the solo panel only "Connect Email Account…" closes.
    if (m_form.mode())
        skipForNow();
}

void WelcomeOnboardingDialog::done(int result)
{
    // Qt closes a dialog that is done, with a close event of its own.
    m_isFinishing = true;
    QDialog::done(result);
    m_isFinishing = false;
}

void WelcomeOnboardingDialog::closeEvent(QCloseEvent* event)
{
    // The close button and Alt+F4 mean "Skip for Now" in either panel.
    if (!m_isFinishing && isVisible())
        skipForNow();
    event->accept();
}

void WelcomeOnboardingDialog::submitTeamForm()
{
    if (m_form.isBusy || !canSubmitTeamForm(m_form))
        return;
    const QString server = m_form.serverURL.trimmed();
    // A password goes only to a server the user chose: one not used before is named and confirmed.
    if (!m_store.isFamiliarTeamServer(server)) {
        m_serverAwaitingConfirmation = MailStore::teamServerHost(server);
        refresh();
        return;
    }
    sendTeamRequest();
}

void WelcomeOnboardingDialog::sendTeamRequest()
{
    m_serverAwaitingConfirmation.reset();
    if (m_form.isBusy || !canSubmitTeamForm(m_form))
        return;
    m_form.isBusy = true;
    // The disabled button would pass the focus on to a card, where a Space changes the form.
    m_focusBeforeRequest = focusWidget();
    m_errorMessage.reset();
    m_infoMessage.reset();
    const QString server = m_form.serverURL.trimmed();
    m_store.rememberTeamServer(server);
    refresh();
    runTeamAction(m_store, this, m_form, server);
}

QCoro::Task<> WelcomeOnboardingDialog::runTeamAction(
    MailStore& store, QPointer<WelcomeOnboardingDialog> sheet, WelcomeTeamForm form, QString serverURL)
{
    // A static task: it outlives the sheet, which it reaches only through `sheet`; the store outlives it.
    const QPointer<MailStore> alive(&store);
    const TeamFormMode mode = *form.mode();
    std::optional<QString> failure;
    bool signedIn = false;
    try {
        switch (mode) {
        case TeamFormMode::create: {
            const std::optional<QString> orgName
                = form.orgName.isEmpty() ? std::nullopt : std::optional(form.orgName);
            auto request
                = store.teamRegister(serverURL, form.name, form.email, form.password, orgName, std::nullopt);
            co_await request;
            signedIn = true;
            break;
        }
        case TeamFormMode::join: {
            auto request = store.teamRegister(
                serverURL, form.name, form.email, form.password, std::nullopt, form.inviteCode);
            co_await request;
            signedIn = true;
            break;
        }
        case TeamFormMode::signIn: {
            auto request = store.teamLogin(serverURL, form.email, form.password);
            co_await request;
            signedIn = true;
            break;
        }
        case TeamFormMode::resetRequest: {
            // Whether the server says it sent the e-mail does not change what the user is told.
            auto request = store.teamForgotPassword(serverURL, form.email);
            [[maybe_unused]] const bool emailSent = co_await request;
            break;
        }
        case TeamFormMode::resetCompletion: {
            auto request = store.teamResetPassword(serverURL, form.email, form.resetCode, form.password);
            co_await request;
            signedIn = true;
            break;
        }
        }
    } catch (const std::exception& error) {
        failure = userMessageOf(error);
    }
    if (!alive)
        co_return;
    if (signedIn)
        finishTeamOnboarding(store, sheet);
    if (sheet) {
        sheet->m_form.isBusy = false;
        if (failure) {
            sheet->m_errorMessage = *failure;
        } else if (mode == TeamFormMode::resetRequest) {
            sheet->m_form.resetCodeSent = true;
            sheet->m_infoMessage
                = tr("If an account exists for %1, a 6-digit code was sent.").arg(sheet->m_form.email);
        }
        sheet->refresh();
        sheet->restoreFocusAfterRequest();
        emit sheet->teamActionEnded();
    }
}

void WelcomeOnboardingDialog::finishTeamOnboarding(
    MailStore& store, const QPointer<WelcomeOnboardingDialog>& sheet)
{
    store.setHasCompletedOnboarding(true);
    store.setPendingInviteCode(std::nullopt);
    store.setPendingInviteServerURL(std::nullopt);
    // Only the sheet that sent the request closes: a sheet opened since then stays.
    if (sheet && sheet->isVisible()) {
        sheet->m_form.isBusy = false;
        sheet->done(QDialog::Accepted);
    }
    // The team's snapshot may have brought shared accounts; without any, the account sheet follows.
    if (store.accounts().isEmpty())
        store.setShowAddAccountSheet(true);
}

void WelcomeOnboardingDialog::restoreFocusAfterRequest()
{
    const QPointer<QWidget> control = std::exchange(m_focusBeforeRequest, nullptr);
    if (control && control->isVisible() && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}

void WelcomeOnboardingDialog::refresh()
{
    for (ChoiceCard* card : std::as_const(m_cards)) {
        const bool selected = card->choice() == m_form.choice
            || (card->choice() == SetupChoice::createTeam && m_form.choice == SetupChoice::signIn);
        card->setChecked(selected);
    }
    const std::optional<QString>& awaitingInvite = m_store.inviteServerAwaitingConfirmation();
    m_inviteServerStrip->setVisible(awaitingInvite.has_value() || m_inviteServerAnswer.has_value());
    m_trustServer->setVisible(awaitingInvite.has_value());
    m_ignoreServer->setVisible(awaitingInvite.has_value());
    if (awaitingInvite)
        m_inviteServerText->setText(
            tr("This invite link names the team server %1, which you have not used before. Trust "
               "it only if your team told you to use it.")
                .arg(MailStore::teamServerHost(*awaitingInvite)));
    else if (m_inviteServerAnswer)
        m_inviteServerText->setText(*m_inviteServerAnswer);

    const std::optional<TeamFormMode> mode = m_form.mode();
    showPanel(mode ? m_teamPanel : m_soloPanel);
    // Return presses only the panel's own action: "Connect Email Account…", or the enabled team button.
    m_connectEmail->setDefault(!mode);
    m_primary->setDefault(mode.has_value());
    if (!mode) {
        fitHeight();
        return;
    }

    // Only a change of mode lays the grid out again: hiding the field being typed in would take its focus.
    if (m_laidOutMode != mode) {
        layoutTeamGrid(*mode);
        m_laidOutMode = mode;
    }
    m_teamHeader->setText(teamHeaderLabel(m_form));
    m_registeredSignIn->setVisible(*mode == TeamFormMode::create || *mode == TeamFormMode::join);
    const std::pair<QLineEdit*, QString> texts[] = {
        { m_name, m_form.name },
        { m_email, m_form.email },
        { m_password, m_form.password },
        { m_newPassword, m_form.password },
        { m_orgName, m_form.orgName },
        { m_inviteCode, m_form.inviteCode },
        { m_serverURL, m_form.serverURL },
        { m_resetCode, m_form.resetCode },
    };
    for (const auto& [field, text] : texts) {
        if (field->text() != text)
            field->setText(text);
    }
    m_serverURL->setFont(Theme::font(
        *mode == TeamFormMode::create || *mode == TeamFormMode::join ? TextStyle::caption : TextStyle::body));

    m_serverStrip->setVisible(m_serverAwaitingConfirmation.has_value());
    if (m_serverAwaitingConfirmation)
        m_serverStripText->setText(tr("%1 is not a team server you have used before. Send your "
                                      "team password there?")
                                       .arg(*m_serverAwaitingConfirmation));
    m_error->setVisible(m_errorMessage.has_value());
    m_error->setText(m_errorMessage.value_or(QString()));
    m_info->setVisible(m_infoMessage.has_value());
    m_info->setText(m_infoMessage.value_or(QString()));

    const bool signInModes = *mode == TeamFormMode::signIn || *mode == TeamFormMode::resetRequest
        || *mode == TeamFormMode::resetCompletion;
    m_forgotPassword->setVisible(signInModes);
    m_forgotPassword->setText(*mode == TeamFormMode::signIn ? tr("Forgot Password?") : tr("Back to Sign In"));
    m_primary->setText(uiText(primaryTeamButtonTitle(m_form)));
    m_primary->setEnabled(!m_form.isBusy && canSubmitTeamForm(m_form));
    fitHeight();
}

void WelcomeOnboardingDialog::showPanel(QWidget* panel)
{
    // The one shown first, so that the focus never falls out of the sheet.
    panel->show();
    (panel == m_soloPanel ? m_teamPanel : m_soloPanel)->hide();
}

void WelcomeOnboardingDialog::fitHeight()
{
    // A panel that shows or hides a widget lays itself out again only once its posted layout request
    // arrives, and until then the layout around it measures the panel as it was: the sheet would keep the
    // height of what it showed a moment ago. Inner layouts first, as each tells the one around it.
    QList<QWidget*> nested = findChildren<QWidget*>();
    std::reverse(nested.begin(), nested.end());
    for (QWidget* widget : std::as_const(nested)) {
        if (widget->layout() && widget->isVisibleTo(this))
            widget->layout()->activate();
    }
    layout()->activate();
    const int height = layout()->totalHeightForWidth(width());
    resize(width(), height > 0 ? height : sizeHint().height());
}

void WelcomeOnboardingDialog::layoutTeamGrid(TeamFormMode mode)
{
    while (QLayoutItem* item = m_grid->takeAt(0))
        delete item;
    // Every field of every mode, so that none of another mode shows outside the grid.
    for (QWidget* field : std::initializer_list<QWidget*> { m_workEmailLabel, m_name, m_email, m_password,
             m_orgName, m_inviteCode, m_serverURL, m_resetCode, m_newPassword })
        field->hide();
    using Row = std::pair<QWidget*, QWidget*>;
    QList<Row> rows;
    switch (mode) {
    case TeamFormMode::create:
        rows = { { m_name, m_email }, { m_password, m_orgName }, { m_serverURL, nullptr } };
        break;
    case TeamFormMode::join:
        rows = { { m_name, m_email }, { m_password, m_inviteCode }, { m_serverURL, nullptr } };
        break;
    case TeamFormMode::signIn:
        rows = { { m_workEmailLabel, m_email }, { m_password, m_serverURL } };
        break;
    case TeamFormMode::resetRequest:
        rows = { { m_workEmailLabel, m_email }, { m_serverURL, nullptr } };
        break;
    case TeamFormMode::resetCompletion:
        rows = { { m_workEmailLabel, m_email }, { m_serverURL, m_resetCode }, { m_newPassword, nullptr } };
        break;
    }
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const auto& [left, right] = rows[row];
        m_grid->addWidget(left, int(row), 0);
        left->show();
        if (right) {
            m_grid->addWidget(right, int(row), 1);
            right->show();
        }
    }
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
}

}  // namespace kaplo
