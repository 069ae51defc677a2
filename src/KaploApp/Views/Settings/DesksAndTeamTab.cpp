#include "Views/Settings/DesksAndTeamTab.h"

#include "Models/MemberNames.h"
#include "State/MailStore.h"
#include "Views/Look/ButtonStyles.h"
#include "Views/Look/KeyedRowList.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"
#include "Views/Settings/DesksAndTeamModel.h"
#include "Views/Settings/SettingsControls.h"
#include "Views/Settings/SettingsView.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kaplo {

namespace {

constexpr int tabPadding = 16;

// A panel on a rounded rectangle: the control background while signed out, a blue tint signed in.
class RoundedBackground final : public QWidget {
public:
    RoundedBackground(QColor fill, QColor border, int radius, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_fill(fill)
        , m_border(border)
        , m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor border = m_border.now();
        painter.setPen(border.alpha() == 0 ? QPen(Qt::NoPen) : QPen(border, 1));
        painter.setBrush(m_fill.now());
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    ThemeColor m_fill;
    ThemeColor m_border;
    int m_radius;
};

QLineEdit* field(const QString& prompt, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(prompt);
    edit->setAccessibleName(prompt);
    return edit;
}

// Sets the field's text only when it differs, so that typing keeps its cursor.
void showText(QLineEdit& edit, const QString& text)
{
    if (edit.text() != text)
        edit.setText(text);
}

QColor roleTint(TeamRole role)
{
    return role == TeamRole::admin ? Theme::blue() : Theme::secondary();
}

QPushButton* smallButton(const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(uiText(title), parent);
    button->setFont(Theme::font(TextStyle::callout));
    return button;
}

// A row's two lines: the name, medium, with what follows it, and a secondary caption when not empty.
QVBoxLayout* nameAndCaption(
    QWidget* row, const QString& name, const QString& caption, QWidget* besideName = nullptr)
{
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(6);
    nameLine->addWidget(
        plainLabel(name, Theme::font(TextStyle::callout, QFont::Medium), Theme::primary(), row));
    if (besideName)
        nameLine->addWidget(besideName);
    nameLine->addStretch();
    text->addLayout(nameLine);
    if (!caption.isEmpty())
        text->addWidget(plainLabel(caption, Theme::font(TextStyle::caption2), Theme::secondary(), row));
    return text;
}

}  // namespace

DesksAndTeamTab::DesksAndTeamTab(SettingsContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_model(new DesksAndTeamModel(context.store, this))
{
    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    // Half the width each, whatever either holds: an invite card must not squeeze the desks' buttons
    // out of sight.
    for (QWidget* column : { buildDesksColumn(), buildMembersColumn() }) {
        column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        columns->addWidget(column, 1);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(tabPadding, tabPadding, tabPadding, tabPadding);
    layout->setSpacing(14);
    layout->addWidget(buildTeamSection());
    layout->addLayout(columns, 1);

    MailStore& store = m_context.store;
    connect(m_model, &DesksAndTeamModel::changed, this, &DesksAndTeamTab::showForm);
    connect(m_model, &DesksAndTeamModel::changed, this, &DesksAndTeamTab::showInviteForm);
    connect(m_model, &DesksAndTeamModel::changed, this, &DesksAndTeamTab::showRosterForm);
    connect(&store, &MailStore::teamSessionChanged, this, &DesksAndTeamTab::showSession);
    connect(&store, &MailStore::isTeamSyncingChanged, this, &DesksAndTeamTab::showSession);
    connect(&store, &MailStore::teamSessionChanged, this, &DesksAndTeamTab::showDesks);
    connect(&store, &MailStore::desksChanged, this, &DesksAndTeamTab::showDesks);
    for (auto changed : { &MailStore::deskMembersChanged, &MailStore::desksChanged,
             &MailStore::activeDeskIDChanged, &MailStore::teamSessionChanged })
        connect(&store, changed, this, &DesksAndTeamTab::showRoster);
    connect(&store, &MailStore::teamMembersChanged, this, &DesksAndTeamTab::showTeamMembers);
    connect(&store, &MailStore::activeDeskIDChanged, this, &DesksAndTeamTab::showInviteForm);
    connect(&store, &MailStore::desksChanged, this, &DesksAndTeamTab::showInviteForm);
    connect(&store, &MailStore::teamSessionChanged, this, &DesksAndTeamTab::showTeamMembers);
    showForm();
    showSession();
    showDesks();
    showRoster();
    showTeamMembers();
    showInviteForm();
    showRosterForm();
}

QWidget* DesksAndTeamTab::buildTeamSection()
{
    m_teamSection = new QStackedWidget(this);
    m_teamSection->setObjectName(QStringLiteral("TeamSection"));
    m_teamSection->addWidget(buildSignInForm());
    m_teamSection->addWidget(buildSignedInRow());
    m_teamSection->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    return m_teamSection;
}

QWidget* DesksAndTeamTab::buildSignInForm()
{
    auto* panel = new RoundedBackground(Theme::controlBackground(), Qt::transparent, 9, this);
    m_signIn = new DisclosureSection(tr("Connect Live Team Sync Server (Optional Multi-User)"), panel);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(10, 10, 10, 10);
    panelLayout->addWidget(m_signIn);
    // The page follows the section's height when it opens or closes; its width stays the tab's, which
    // the tab's layout gives it.
    connect(m_signIn, &DisclosureSection::expandedChanged, m_teamSection, &QWidget::updateGeometry);

    auto* modes = new QHBoxLayout;
    modes->setSpacing(0);
    m_modes = new QButtonGroup(panel);
    for (const TeamAuthMode mode :
        { TeamAuthMode::createAdmin, TeamAuthMode::joinInvite, TeamAuthMode::signIn }) {
        QPushButton* segment = smallButton(title(mode), panel);
        segment->setCheckable(true);
        m_modes->addButton(segment, static_cast<int>(mode));
        modes->addWidget(segment);
    }
    connect(m_modes, &QButtonGroup::idClicked, m_model,
        [this](int mode) { m_model->setMode(static_cast<TeamAuthMode>(mode)); });
    m_server = field(tr("Server URL"), panel);
    m_server->setPlaceholderText(teamServerPlaceholder());
    m_server->setFont(Theme::font(TextStyle::caption));
    auto* row1 = new QHBoxLayout;
    row1->addLayout(modes);
    row1->addWidget(m_server, 1);

    m_userName = field(tr("Your Name"), panel);
    m_userEmail = field(tr("Work Email"), panel);
    m_password = field(QString(), panel);
    m_password->setEchoMode(QLineEdit::Password);
    auto* row2 = new QHBoxLayout;
    row2->setSpacing(8);
    row2->addWidget(m_userName);
    row2->addWidget(m_userEmail);
    row2->addWidget(m_password);

    m_teamName = field(tr("Team / Company Name"), panel);
    m_inviteCode = field(tr("Invite Code"), panel);
    m_inviteCode->setPlaceholderText(inviteCodePlaceholder());
    m_resetCode = field(tr("6-digit Reset Code"), panel);
    m_resetCode->setFixedWidth(150);
    m_forgot = new LinkButton(tr("Forgot Password?"), panel);
    m_forgot->setFont(Theme::font(TextStyle::caption2));
    m_message = plainLabel(QString(), Theme::font(TextStyle::caption2), Theme::red(), panel);
    m_message->setObjectName(QStringLiteral("TeamAuthMessage"));
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_primary = new QPushButton(panel);
    m_primary->setObjectName(QStringLiteral("TeamAuthPrimary"));
    makeProminent(*m_primary);
    auto* row3 = new QHBoxLayout;
    row3->setSpacing(8);
    row3->addWidget(m_teamName, 1);
    row3->addWidget(m_inviteCode, 1);
    row3->addWidget(m_resetCode);
    row3->addWidget(m_forgot);
    row3->addWidget(m_message, 1);
    row3->addWidget(m_primary);

    QVBoxLayout& content = m_signIn->contentLayout();
    content.setContentsMargins(0, 6, 0, 0);
    content.setSpacing(8);
    content.addLayout(row1);
    content.addLayout(row2);
    content.addLayout(row3);

    connect(m_server, &QLineEdit::textEdited, m_model, &DesksAndTeamModel::setServerURL);
    connect(m_userName, &QLineEdit::textEdited, m_model, &DesksAndTeamModel::setUserName);
    connect(m_userEmail, &QLineEdit::textEdited, m_model, &DesksAndTeamModel::setUserEmail);
    connect(m_password, &QLineEdit::textEdited, m_model, &DesksAndTeamModel::setPassword);
    connect(m_teamName, &QLineEdit::textEdited, m_model, &DesksAndTeamModel::setTeamName);
    connect(m_inviteCode, &QLineEdit::textEdited, m_model, &DesksAndTeamModel::setInviteCode);
    connect(m_resetCode, &QLineEdit::textEdited, m_model, &DesksAndTeamModel::setResetCode);
    connect(m_forgot, &LinkButton::clicked, m_model, &DesksAndTeamModel::toggleForgotPassword);
    connect(m_primary, &QPushButton::clicked, this, [this] {
        m_model->runTeamAuth([this](const QString& host) {
            const ConfirmationRequest request { tr("Connect to This Team Server?"),
                tr("Your team password and your team's shared mailbox passwords will go to %1. "
                   "Continue only if you trust this server.")
                    .arg(host),
                tr("Connect"), false };
            return m_context.confirmations.confirm(this, request);
        });
    });
    return panel;
}

QWidget* DesksAndTeamTab::buildSignedInRow()
{
    auto* row
        = new RoundedBackground(withOpacity(Theme::blue(), 0.08), withOpacity(Theme::blue(), 0.2), 9, this);
    m_sessionTitle
        = plainLabel(QString(), Theme::font(TextStyle::callout, QFont::DemiBold), Theme::primary(), row);
    m_sessionRole = new CapsuleBadge(QString(), Theme::blue(), withOpacity(Theme::blue(), 0.15), row);
    m_sessionDetail = plainLabel(QString(), Theme::font(TextStyle::caption2), Theme::secondary(), row);
    m_syncNow = smallButton(tr("Sync Team Now"), row);
    QPushButton* signOut = smallButton(tr("Sign Out"), row);
    connect(m_syncNow, &QPushButton::clicked, &m_context.store,
        [this] { m_context.store.syncTeamStateFromServer(); });
    connect(signOut, &QPushButton::clicked, &m_context.store, &MailStore::teamLogout);

    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(6);
    titleLine->addWidget(m_sessionTitle);
    titleLine->addWidget(m_sessionRole);
    titleLine->addStretch();
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    text->addLayout(titleLine);
    text->addWidget(m_sessionDetail);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(settingsSymbol(QStringLiteral("cloud.fill"), Theme::blue(), row));
    layout->addLayout(text, 1);
    layout->addWidget(m_syncNow);
    layout->addWidget(signOut);
    return row;
}

QWidget* DesksAndTeamTab::buildDesksColumn()
{
    auto* column = new QWidget(this);
    QPushButton* add = nullptr;
    QHBoxLayout* header = settingsColumnHeader(
        plainLabel(tr("Desks"), Theme::font(TextStyle::headline), Theme::primary(), column), tr("Add Desk"),
        add, column);
    connect(add, &QPushButton::clicked, this, [this] {
        m_context.raiseMainWindow();
        m_context.store.setShowAddDeskSheet(true);
    });
    m_desks = new KeyedRowList(column);
    m_desks->setObjectName(QStringLiteral("DeskList"));
    m_desks->setAccessibleName(tr("Desks"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(header);
    layout->addWidget(m_desks, 1);
    return column;
}

QWidget* DesksAndTeamTab::buildMembersColumn()
{
    auto* column = new QWidget(this);
    m_membersTitle = plainLabel(QString(), Theme::font(TextStyle::headline), Theme::primary(), column);
    m_membersColumn = new QStackedWidget(column);
    m_membersColumn->addWidget(buildRoster());
    m_membersColumn->addWidget(buildTeamMembers());
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_membersTitle);
    layout->addWidget(m_membersColumn, 1);
    return column;
}

QWidget* DesksAndTeamTab::buildRoster()
{
    auto* page = new QWidget(this);
    m_roster = new KeyedRowList(page);
    m_roster->setObjectName(QStringLiteral("RosterList"));
    m_roster->setAccessibleName(tr("Team Members"));
    m_newMemberName = field(tr("Teammate"), page);
    m_newMemberName->setAccessibleName(tr("Name"));
    //: placeholder of the new member's email address
    m_newMemberEmail = field(tr("Optional"), page);
    m_newMemberEmail->setAccessibleName(tr("Email"));
    //: button: adds the member to the roster
    m_addMember = new QPushButton(tr("Add"), page);
    connect(m_newMemberName, &QLineEdit::textEdited, m_model, &DesksAndTeamModel::setNewMemberName);
    connect(m_newMemberEmail, &QLineEdit::textEdited, m_model, &DesksAndTeamModel::setNewMemberEmail);
    connect(m_addMember, &QPushButton::clicked, this, &DesksAndTeamTab::addMember);
    connect(m_newMemberName, &QLineEdit::returnPressed, this, &DesksAndTeamTab::addMember);
    connect(m_newMemberEmail, &QLineEdit::returnPressed, this, &DesksAndTeamTab::addMember);
    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(6);
    addRow->addWidget(m_newMemberName);
    addRow->addWidget(m_newMemberEmail);
    addRow->addWidget(m_addMember);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_roster, 1);
    layout->addLayout(addRow);
    return page;
}

void DesksAndTeamTab::addMember()
{
    if (!m_model->canAddMember())
        return;
    // The next teammate is typed where this one was: the focus leaves the button, which the cleared
    // form disables, for the name field instead of the next card in the chain.
    m_newMemberName->setFocus(Qt::OtherFocusReason);
    m_model->addMember();
}

QWidget* DesksAndTeamTab::buildTeamMembers()
{
    auto* page = new QWidget(this);
    m_teamMembers = new KeyedRowList(page);
    m_teamMembers->setObjectName(QStringLiteral("TeamMemberList"));

    m_inviteForm = new QWidget(page);
    m_inviteName = field(tr("Teammate"), m_inviteForm);
    m_inviteName->setAccessibleName(tr("Name"));
    m_inviteEmail = field(QStringLiteral("teammate@company.com"), m_inviteForm);
    m_inviteEmail->setAccessibleName(tr("Email"));
    m_inviteRole = new QComboBox(m_inviteForm);
    m_inviteRole->setAccessibleName(tr("Role"));
    m_inviteRole->setFixedWidth(90);
    for (const TeamRole role : allCases<TeamRole>())
        m_inviteRole->addItem(title(role), static_cast<int>(role));
    //: button: sends the invitation
    m_invite = new QPushButton(tr("Invite"), m_inviteForm);
    makeProminent(*m_invite);
    connect(m_inviteName, &QLineEdit::textEdited, m_model, &DesksAndTeamModel::setInviteName);
    connect(m_inviteEmail, &QLineEdit::textEdited, m_model, &DesksAndTeamModel::setInviteEmail);
    connect(m_inviteRole, &QComboBox::activated, m_model,
        [this] { m_model->setInviteRole(static_cast<TeamRole>(m_inviteRole->currentData().toInt())); });
    connect(m_invite, &QPushButton::clicked, m_model, &DesksAndTeamModel::sendInvite);
    auto* formRow = new QHBoxLayout(m_inviteForm);
    formRow->setContentsMargins(0, 0, 0, 0);
    formRow->setSpacing(6);
    formRow->addWidget(m_inviteName);
    formRow->addWidget(m_inviteEmail);
    formRow->addWidget(m_inviteRole);
    formRow->addWidget(m_invite);

    m_inviteScope = plainLabel(QString(), Theme::font(TextStyle::caption2), Theme::secondary(), page);
    m_inviteScope->setObjectName(QStringLiteral("InviteScope"));
    m_inviteScope->setWordWrap(true);

    // A failed invite is said here, where the user is, not in the signed-out form.
    m_inviteError = plainLabel(QString(), Theme::font(TextStyle::caption2), Theme::red(), page);
    m_inviteError->setObjectName(QStringLiteral("InviteError"));
    m_inviteError->setWordWrap(true);

    m_inviteCard = new RoundedBackground(withOpacity(Theme::blue(), 0.08), Qt::transparent, 7, page);
    // The server's code is shown in bold and otherwise exactly as it came: escaped, never read as
    // markup.
    m_inviteCodeShown = new QLabel(m_inviteCard);
    m_inviteCodeShown->setObjectName(QStringLiteral("InviteCode"));
    m_inviteCodeShown->setTextFormat(Qt::RichText);
    m_inviteCodeShown->setFont(Theme::font(TextStyle::caption));
    m_inviteCodeShown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_inviteCodeShown->setWordWrap(true);
    m_inviteSent = plainLabel(QString(), Theme::font(TextStyle::caption2), Theme::secondary(), m_inviteCard);
    m_inviteSent->setWordWrap(true);
    auto* cardText = new QVBoxLayout;
    cardText->setSpacing(1);
    cardText->addWidget(m_inviteCodeShown);
    cardText->addWidget(m_inviteSent);
    m_copyLink = smallButton(tr("Copy Link"), m_inviteCard);
    QPushButton* copyCode = smallButton(tr("Copy Code"), m_inviteCard);
    connect(m_copyLink, &QPushButton::clicked, this, [this] {
        const std::optional<TeamInvite>& invite = m_model->latestCreatedInvite();
        if (invite)
            QGuiApplication::clipboard()->setText(
                invite->deepLink.value_or(invite->inviteURL.value_or(QString())));
    });
    connect(copyCode, &QPushButton::clicked, this, [this] {
        if (const std::optional<TeamInvite>& invite = m_model->latestCreatedInvite())
            QGuiApplication::clipboard()->setText(invite->code);
    });
    auto* card = new QHBoxLayout(m_inviteCard);
    card->setContentsMargins(7, 7, 7, 7);
    card->setSpacing(8);
    card->addWidget(settingsSymbol(QStringLiteral("ticket.fill"), Theme::blue(), m_inviteCard));
    card->addLayout(cardText, 1);
    card->addWidget(m_copyLink);
    card->addWidget(copyCode);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_teamMembers, 1);
    layout->addWidget(m_inviteScope);
    layout->addWidget(m_inviteForm);
    layout->addWidget(m_inviteError);
    layout->addWidget(m_inviteCard);
    return page;
}

void DesksAndTeamTab::showForm()
{
    const TeamAuthForm& form = m_model->form();
    m_modes->button(static_cast<int>(form.mode))->setChecked(true);
    showText(*m_server, form.serverURL);
    showText(*m_userName, form.userName);
    showText(*m_userEmail, form.userEmail);
    showText(*m_password, form.password);
    showText(*m_teamName, form.teamName);
    showText(*m_inviteCode, form.inviteCodeInput);
    showText(*m_resetCode, form.resetCode);
    m_userName->setVisible(teamAuthForm::showsNameField(form));
    m_password->setVisible(teamAuthForm::showsPasswordField(form));
    m_password->setPlaceholderText(teamAuthForm::passwordLabel(form));
    m_password->setAccessibleName(teamAuthForm::passwordLabel(form));
    m_teamName->setVisible(form.mode == TeamAuthMode::createAdmin);
    m_inviteCode->setVisible(form.mode == TeamAuthMode::joinInvite);
    m_resetCode->setVisible(teamAuthForm::showsResetCodeField(form));
    m_forgot->setVisible(form.mode == TeamAuthMode::signIn);
    m_forgot->setText(uiText(teamAuthForm::linkTitle(form)));
    m_forgot->setAccessibleName(teamAuthForm::linkTitle(form));
    m_forgot->updateGeometry();

    QPalette shades = m_message->palette();
    if (m_model->authError()) {
        shades.setColor(QPalette::WindowText, Theme::red());
        m_message->setText(*m_model->authError());
    } else {
        shades.setColor(QPalette::WindowText, Theme::green());
        m_message->setText(m_model->authInfo().value_or(QString()));
    }
    m_message->setPalette(shades);
    m_message->setToolTip(m_message->text());
    m_primary->setText(uiText(teamAuthForm::primaryTitle(form)));
    m_primary->setEnabled(teamAuthForm::canSubmit(form));
}

void DesksAndTeamTab::showSession()
{
    const MailStore& store = m_context.store;
    const std::optional<TeamSession>& session = store.teamSession();
    m_teamSection->setCurrentIndex(session ? 1 : 0);
    // The stack takes the height of the page shown.
    for (int index = 0; index < m_teamSection->count(); ++index)
        m_teamSection->widget(index)->setSizePolicy(QSizePolicy::Preferred,
            index == m_teamSection->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    // Its layout gives it the new height at the tab's width (resizing it to its own hint would halve it).
    m_teamSection->updateGeometry();
    if (!session)
        return;
    m_sessionTitle->setText(tr("%1 · Live Team Sync").arg(session->org.name));
    m_sessionRole->setText(title(session->user.role));
    m_sessionDetail->setText(tr("Signed in as %1 @ %2").arg(session->user.email, session->serverURL));
    m_syncNow->setEnabled(!store.isTeamSyncing());
}

void DesksAndTeamTab::showDesks()
{
    MailStore& store = m_context.store;
    QList<KeyedRow> rows;
    for (const Desk& desk : store.desks()) {
        const bool locked = !store.canEdit(desk);
        rows.append(KeyedRow { desk.id,
            { desk.name, desk.iconName, desk.colorHex, QString::number(desk.isShared),
                QString::number(locked) },
            [this, desk, locked] {
                auto* row = new QWidget;
                auto* layout = new QHBoxLayout(row);
                layout->addWidget(settingsSymbol(desk.iconName, colorFromHex(desk.colorHex), row));
                layout->addLayout(
                    nameAndCaption(row, desk.name, desk.isShared ? tr("Shared Desk") : tr("Private Desk")),
                    1);
                if (locked) {
                    layout->addWidget(adminManagedLock(row));
                    return row;
                }
                QToolButton* edit = borderlessSymbolButton(QStringLiteral("pencil"), tr("Edit Desk"), row);
                connect(edit, &QToolButton::clicked, this, [this, desk] {
                    m_context.raiseMainWindow();
                    m_context.store.setEditingDesk(desk);
                });
                layout->addWidget(edit);
                if (desk.id != defaultDeskID) {
                    QToolButton* remove
                        = borderlessSymbolButton(QStringLiteral("trash"), tr("Delete Desk"), row);
                    remove->setToolTip(QString());
                    connect(remove, &QToolButton::clicked, &m_context.store,
                        [this, desk] { m_context.store.deleteDesk(desk); });
                    layout->addWidget(remove);
                }
                return row;
            } });
    }
    m_desks->setRows(rows);
}

void DesksAndTeamTab::showRoster()
{
    MailStore& store = m_context.store;
    const bool signedIn = store.teamSession().has_value();
    m_membersTitle->setText(
        signedIn ? tr("Connected Team Members") : tr("Local Team Roster (%1)").arg(store.activeDesk().name));
    m_membersColumn->setCurrentIndex(signedIn ? 1 : 0);
    QList<KeyedRow> rows;
    for (const DeskMember& member : store.deskMembers()) {
        rows.append(KeyedRow {
            member.id, { member.name, member.email, QString::number(member.isCurrentUser) }, [this, member] {
                auto* row = new QWidget;
                auto* layout = new QHBoxLayout(row);
                layout->addWidget(
                    settingsSymbol(member.isCurrentUser ? QStringLiteral("person.crop.circle.fill")
                                                        : QStringLiteral("person.crop.circle"),
                        Theme::secondary(), row));
                layout->addLayout(nameAndCaption(row, shownMemberName(member), member.email), 1);
                if (!member.isCurrentUser) {
                    QToolButton* remove
                        = borderlessSymbolButton(QStringLiteral("trash"), tr("Remove Member"), row);
                    connect(remove, &QToolButton::clicked, &m_context.store,
                        [this, member] { m_context.store.deleteDeskMember(member); });
                    layout->addWidget(remove);
                }
                return row;
            } });
    }
    m_roster->setRows(rows);
}

void DesksAndTeamTab::showRosterForm()
{
    showText(*m_newMemberName, m_model->newMemberName());
    showText(*m_newMemberEmail, m_model->newMemberEmail());
    m_addMember->setEnabled(m_model->canAddMember());
}

void DesksAndTeamTab::showTeamMembers()
{
    MailStore& store = m_context.store;
    const std::optional<TeamSession>& session = store.teamSession();
    const bool isAdmin = session && session->user.role == TeamRole::admin;
    const QString ownID = session ? session->user.id : QString();
    QList<KeyedRow> rows;
    for (const TeamMemberSummary& member : store.teamMembers()) {
        const bool withMenu = isAdmin && member.id != ownID;
        rows.append(KeyedRow { member.id,
            { member.name, member.email, toString(member.role), QString::number(withMenu),
                QString::number(member.id == ownID) },
            [this, member, withMenu, own = member.id == ownID] {
                auto* row = new QWidget;
                auto* layout = new QHBoxLayout(row);
                const QColor tint = roleTint(member.role);
                layout->addWidget(settingsSymbol(
                    own ? QStringLiteral("person.crop.circle.fill") : QStringLiteral("person.crop.circle"),
                    tint, row));
                auto* badge = new CapsuleBadge(title(member.role), tint, withOpacity(tint, 0.14), row);
                badge->setFont(Theme::font(TextStyle::caption2, QFont::DemiBold));
                layout->addLayout(nameAndCaption(row, member.name, member.email, badge), 1);
                if (withMenu) {
                    QToolButton* actions = borderlessSymbolButton(
                        QStringLiteral("ellipsis.circle"), tr("Member Actions"), row);
                    actions->setPopupMode(QToolButton::InstantPopup);
                    auto* menu = new QMenu(actions);
                    menu->addAction(tr("Make Admin"), &m_context.store,
                        [this, member] { m_context.store.teamUpdateMemberRole(member, TeamRole::admin); });
                    menu->addAction(tr("Make Member"), &m_context.store,
                        [this, member] { m_context.store.teamUpdateMemberRole(member, TeamRole::member); });
                    menu->addSeparator();
                    menu->addAction(tr("Remove from Team"), &m_context.store,
                        [this, member] { m_context.store.teamRemoveMember(member); });
                    actions->setMenu(menu);
                    layout->addWidget(actions);
                }
                return row;
            } });
    }
    m_teamMembers->setRows(rows);
    showInviteForm();
}

void DesksAndTeamTab::showInviteForm()
{
    const MailStore& store = m_context.store;
    const bool isAdmin = store.teamSession() && store.teamSession()->user.role == TeamRole::admin;
    showText(*m_inviteName, m_model->inviteName());
    showText(*m_inviteEmail, m_model->inviteEmail());
    m_inviteRole->setCurrentIndex(m_inviteRole->findData(static_cast<int>(m_model->inviteRole())));
    m_invite->setEnabled(m_model->canInvite());
    m_inviteForm->setVisible(isAdmin);
    // The invite names the active desk alone: a member sees only that one, an admin every desk.
    m_inviteScope->setText(m_model->inviteRole() == TeamRole::admin
            ? tr("An admin has access to every desk of the team.")
            : tr("The invite gives access to the desk \"%1\" only.").arg(store.activeDesk().name));
    m_inviteScope->setVisible(isAdmin);
    m_inviteError->setText(m_model->inviteError().value_or(QString()));
    m_inviteError->setVisible(isAdmin && m_model->inviteError().has_value());
    const std::optional<TeamInvite>& invite = m_model->latestCreatedInvite();
    m_inviteCard->setVisible(isAdmin && invite.has_value());
    if (!invite)
        return;
    m_inviteCodeShown->setText(tr("Invite Code: <b>%1</b>").arg(invite->code.toHtmlEscaped()));
    m_inviteSent->setText(tr("Invite email sent to %1").arg(invite->email));
    m_inviteSent->setVisible(invite->emailSent.value_or(false));
    m_copyLink->setVisible(invite->deepLink.has_value() || invite->inviteURL.has_value());
}

}  // namespace kaplo
