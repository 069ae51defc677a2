#include "Views/Setup/AddAccountSheet.h"

#include "Views/Look/ButtonStyles.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace kaplo {

namespace {

constexpr int addingHeight = 585;
constexpr int editingHeight = 590;

// `name` in English names the field; translated, it is what a screen reader says.
QLineEdit* textField(const char* name, const QString& placeholder, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromUtf8(name));
    field->setAccessibleName(AddAccountSheet::tr(name));
    field->setPlaceholderText(placeholder);
    return field;
}

QComboBox* securityPicker(const char* name, QWidget* parent)
{
    auto* picker = new QComboBox(parent);
    picker->setObjectName(QString::fromUtf8(name));
    picker->setAccessibleName(AddAccountSheet::tr("Security"));
    for (const IMAPSecurityMode mode : allCases<IMAPSecurityMode>())
        picker->addItem(toString(mode), QVariant::fromValue(static_cast<int>(mode)));
    return picker;
}

// Takes digits only, a port from 1 to 65535: no sign, no leading zero, no letter.
QLineEdit* portField(const char* name, QWidget* parent)
{
    QLineEdit* field = textField(name, QString(), parent);
    field->setAccessibleName(AddAccountSheet::tr("Port"));
    field->setFixedWidth(72);
    static const QRegularExpression port(QStringLiteral(
        "6553[0-5]|655[0-2][0-9]|65[0-4][0-9]{2}|6[0-4][0-9]{3}|[1-5][0-9]{4}|[1-9][0-9]{0,3}"));
    field->setValidator(new QRegularExpressionValidator(port, field));
    return field;
}

// Sets the text only when it differs, so that the user's cursor and selection stay.
void showText(QLineEdit& field, const QString& text)
{
    if (field.text() != text)
        field.setText(text);
}

void showIndex(QComboBox& picker, int index)
{
    if (picker.currentIndex() != index)
        picker.setCurrentIndex(index);
}

// The status line's ground: a rounded rectangle of orange (failure) or green at low opacity.
class StatusLine final : public QWidget {
public:
    using QWidget::QWidget;

    void setError(bool isError)
    {
        m_isError = isError;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(m_isError ? Theme::orange() : Theme::green(), 0.12));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    bool m_isError = false;
};

}  // namespace

// --- ZohoLogoBadge ----------------------------------------------------------------------------------

namespace {

constexpr qreal badgeTileWidth = 11;
constexpr qreal badgeTileHeight = 12;
constexpr qreal badgeSpacing = -1.5;
constexpr qreal badgePadding = 3;

qreal badgeWidth()
{
    return 2 * badgePadding + 4 * badgeTileWidth + 3 * badgeSpacing;
}

}  // namespace

ZohoLogoBadge::ZohoLogoBadge(QWidget* parent)
    : QWidget(parent)
{
    // Decoration: the tile's title names the provider.
    setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QList<ZohoLogoBadge::Tile> ZohoLogoBadge::tiles()
{
    return {
        { QStringLiteral("Z"), QColor::fromRgbF(0.89f, 0.15f, 0.15f), -6 },
        { QStringLiteral("O"), QColor::fromRgbF(0.03f, 0.60f, 0.29f), 4 },
        { QStringLiteral("H"), QColor::fromRgbF(0.13f, 0.43f, 0.71f), -4 },
        { QStringLiteral("O"), QColor::fromRgbF(0.96f, 0.68f, 0.10f), 6 },
    };
}

void ZohoLogoBadge::paint(QPainter& painter, const QPointF& center)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont letterFont = Theme::font(TextStyle::body, QFont::Black);
    letterFont.setPixelSize(8);
    painter.setFont(letterFont);
    qreal left = center.x() - badgeWidth() / 2 + badgePadding;
    for (const Tile& tile : tiles()) {
        const QPointF tileCenter(left + badgeTileWidth / 2, center.y());
        painter.save();
        painter.translate(tileCenter);
        painter.rotate(tile.angle);
        const QRectF face(-badgeTileWidth / 2, -badgeTileHeight / 2, badgeTileWidth, badgeTileHeight);
        painter.setPen(QPen(withOpacity(Qt::white, 0.45), 0.5));
        painter.setBrush(tile.color);
        painter.drawRoundedRect(face, 2.5, 2.5);
        painter.setPen(Qt::white);
        painter.drawText(face, Qt::AlignCenter, tile.letter);
        painter.restore();
        left += badgeTileWidth + badgeSpacing;
    }
    painter.restore();
}

QSize ZohoLogoBadge::sizeHint() const
{
    return QSize(qCeil(badgeWidth()), 30);
}

void ZohoLogoBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()).center());
}

// --- ProviderTile -----------------------------------------------------------------------------------

namespace {

constexpr int tileIconSize = 28;
constexpr int tileSpacing = 10;
constexpr int tileHorizontalPadding = 10;
constexpr int tileVerticalPadding = 8;

}  // namespace

ProviderTile::ProviderTile(AccountSetupMode mode, QString subtitle, QWidget* parent)
    : QAbstractButton(parent)
    , m_mode(mode)
    , m_subtitle(std::move(subtitle))
{
    setText(AccountSheetModel::tr(qUtf8Printable(toString(mode))));
    setAccessibleName(text());
    setAccessibleDescription(m_subtitle);
    setObjectName(QStringLiteral("providerTile:") + toString(mode));
    setCheckable(true);
    // One provider of four: said as a radio button.
    setAutoExclusive(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(10);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ProviderTile::sizeHint() const
{
    const QFontMetrics title(Theme::font(TextStyle::callout, QFont::DemiBold));
    const QFontMetrics subtitle(Theme::font(TextStyle::caption2));
    const int textHeight = title.height() + 1 + subtitle.height();
    return QSize(200, std::max(tileIconSize, textHeight) + 2 * tileVerticalPadding);
}

void ProviderTile::paintIcon(QPainter& painter, const QRectF& frame) const
{
    switch (m_mode) {
    case AccountSetupMode::zoho:
        ZohoLogoBadge::paint(painter, frame.center());
        return;
    case AccountSetupMode::google:
        paintSymbol(painter, frame.adjusted(3, 3, -3, -3), QStringLiteral("g.circle.fill"), Theme::red());
        return;
    case AccountSetupMode::microsoft:
        paintSymbol(
            painter, frame.adjusted(4, 4, -4, -4), QStringLiteral("square.grid.2x2.fill"), Theme::blue());
        return;
    case AccountSetupMode::other:
        paintSymbol(painter, frame.adjusted(5, 5, -5, -5), QStringLiteral("server.rack"), Theme::secondary(),
            SymbolWeight::medium);
        return;
    }
}

void ProviderTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF face = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const bool selected = isChecked();
    painter.setBrush(selected ? withOpacity(Theme::accent(), 0.13) : Theme::controlBackground());
    painter.setPen(QPen(selected ? Theme::accent() : withOpacity(Theme::primary(), 0.12), 1.25));
    painter.drawRoundedRect(face, 10, 10);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(Theme::accent(), 0.6), 2));
        painter.drawRoundedRect(face.adjusted(1.5, 1.5, -1.5, -1.5), 9, 9);
    }

    const QRectF content = QRectF(rect()).adjusted(
        tileHorizontalPadding, tileVerticalPadding, -tileHorizontalPadding, -tileVerticalPadding);
    const QRectF iconFrame(
        content.left(), content.center().y() - tileIconSize / 2.0, tileIconSize, tileIconSize);
    paintIcon(painter, iconFrame);

    const QFont titleFont = Theme::font(TextStyle::callout, QFont::DemiBold);
    const QFont subtitleFont = Theme::font(TextStyle::caption2);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    const qreal textLeft = iconFrame.right() + tileSpacing;
    const qreal textWidth = content.right() - textLeft;
    const qreal textHeight = titleMetrics.height() + 1 + subtitleMetrics.height();
    qreal top = content.center().y() - textHeight / 2;
    painter.setFont(titleFont);
    painter.setPen(Theme::primary());
    painter.drawText(QRectF(textLeft, top, textWidth, titleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, titleMetrics.elidedText(text(), Qt::ElideRight, textWidth));
    top += titleMetrics.height() + 1;
    painter.setFont(subtitleFont);
    painter.setPen(Theme::secondary());
    painter.drawText(QRectF(textLeft, top, textWidth, subtitleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, subtitleMetrics.elidedText(m_subtitle, Qt::ElideRight, textWidth));
}

// --- AddAccountSheet --------------------------------------------------------------------------------

AddAccountSheet::AddAccountSheet(MailStore& store, std::optional<IMAPAccount> editingAccount, QWidget* parent)
    : QDialog(parent)
    , m_model(new AccountSheetModel(store, std::move(editingAccount), this))
{
    const bool editing = m_model->isEditing();
    setWindowTitle(editing ? tr("Edit Mail Account") : tr("Add Mail Account"));
    setObjectName(QStringLiteral("addAccountSheet"));
    setFixedSize(540, editing ? editingHeight : addingHeight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 22, 22, 22);
    column->setSpacing(16);
    buildHeader(*column);
    if (!editing)
        buildProviderTiles(*column);
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("accountForm"));
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fields inside take the keyboard; the area itself would be a Tab stop that shows nothing and
    // swallows what is typed.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidget(buildForm());
    column->addWidget(scroller, 1);
    buildStatusLine(*column);
    buildSignInWait(*column);
    buildButtonRow(*column);

    connect(m_model, &AccountSheetModel::changed, this, &AddAccountSheet::refresh);
    connect(m_model, &AccountSheetModel::dismissRequested, this, &QDialog::accept);
    connect(m_model, &AccountSheetModel::actionEnded, this, &AddAccountSheet::restoreFocus);
    connect(&store, &MailStore::desksChanged, this, &AddAccountSheet::refreshDesks);
    connect(&store, &MailStore::oauthSignInWaitChanged, this, &AddAccountSheet::refresh);
    refreshDesks();
    refresh();
}

void AddAccountSheet::buildHeader(QLayout& column)
{
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(
        symbolIcon(QStringLiteral("envelope.badge.shield.half.filled"), Theme::accent()).pixmap(32, 32));
    header->addWidget(icon, 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(styledLabel(windowTitle(), TextStyle::title3, QFont::DemiBold, Theme::primary(), this));
    titles->addWidget(styledLabel(tr("Credentials are stored securely in your keyring."), TextStyle::callout,
        QFont::Normal, Theme::secondary(), this));
    header->addLayout(titles);
    header->addStretch(1);
    static_cast<QBoxLayout&>(column).addLayout(header);
}

void AddAccountSheet::buildProviderTiles(QLayout& column)
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const std::pair<AccountSetupMode, QString> providers[] = {
        { AccountSetupMode::zoho, serverPreset(AccountSetupMode::zoho)->host },
        { AccountSetupMode::google, tr("OAuth2 Sign-In") },
        { AccountSetupMode::microsoft, tr("OAuth2 Sign-In") },
        { AccountSetupMode::other, tr("Any IMAP4 server") },
    };
    int index = 0;
    for (const auto& [mode, subtitle] : providers) {
        auto* tile = new ProviderTile(mode, subtitle, this);
        connect(tile, &QAbstractButton::clicked, this, [this, mode = mode] { m_model->selectMode(mode); });
        // An assistive "toggle" checks the tile without a click: it chooses the provider all the same.
        connect(tile, &QAbstractButton::toggled, this, [this, mode = mode](bool checked) {
            if (checked && m_model->mode() != mode)
                m_model->selectMode(mode);
        });
        grid->addWidget(tile, index / 2, index % 2);
        m_tiles.append(tile);
        ++index;
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    static_cast<QBoxLayout&>(column).addLayout(grid);
}

QWidget* AddAccountSheet::buildForm()
{
    auto* form = new QWidget(this);
    auto* sections = new QVBoxLayout(form);
    sections->setContentsMargins(0, 0, 4, 0);
    sections->setSpacing(12);
    buildAccountSection(*sections);
    buildDeskRoutingSection(*sections);
    buildServerSections(*sections);
    sections->addStretch(1);
    return form;
}

void AddAccountSheet::buildAccountSection(QLayout& form)
{
    auto* section = new QGroupBox(tr("Account"), this);
    m_accountRows = new QFormLayout(section);
    m_email = textField(QT_TR_NOOP("Email Address"), QString(), section);
    connect(m_email, &QLineEdit::textEdited, m_model, &AccountSheetModel::setEmailAddress);
    m_accountRows->addRow(tr("Email Address"), m_email);

    MailStore& store = m_model->store();
    m_googleClientID = textField(QT_TR_NOOP("Google OAuth Client ID"),
        QStringLiteral("1234567890-abc123def456.apps.googleusercontent.com"), section);
    m_googleClientID->setFont(Theme::font(TextStyle::caption));
    m_googleClientID->setText(store.googleOAuthClientID());
    // The store keeps each change at once, so a typed identifier outlives "Cancel".
    connect(m_googleClientID, &QLineEdit::textEdited, &store, &MailStore::setGoogleOAuthClientID);
    m_accountRows->addRow(tr("Google OAuth Client ID"), m_googleClientID);
    m_microsoftClientID
        = textField(QT_TR_NOOP("Microsoft 365 Client ID"), tr("Application (client) ID from Entra"), section);
    m_microsoftClientID->setFont(Theme::font(TextStyle::caption));
    m_microsoftClientID->setText(store.microsoftOAuthClientID());
    connect(m_microsoftClientID, &QLineEdit::textEdited, &store, &MailStore::setMicrosoftOAuthClientID);
    m_accountRows->addRow(tr("Microsoft 365 Client ID"), m_microsoftClientID);

    const bool editing = m_model->isEditing();
    const char* passwordLabel = editing ? QT_TR_NOOP("New Password (Optional)") : QT_TR_NOOP("Password");
    m_password = textField(passwordLabel,
        editing ? tr("Leave blank to keep existing password") : tr("Password or app-specific password"),
        section);
    m_password->setEchoMode(QLineEdit::Password);
    connect(m_password, &QLineEdit::textEdited, m_model, &AccountSheetModel::setPassword);
    m_accountRows->addRow(tr(passwordLabel), m_password);

    m_displayName = textField(QT_TR_NOOP("Display Name (Optional)"), tr("Jane Doe"), section);
    m_displayName->setText(m_model->displayName());
    connect(m_displayName, &QLineEdit::textEdited, m_model, &AccountSheetModel::setDisplayName);
    m_accountRows->addRow(tr("Display Name (Optional)"), m_displayName);
    form.addWidget(section);
}

void AddAccountSheet::buildDeskRoutingSection(QLayout& form)
{
    m_deskRouting = new QGroupBox(tr("Desk Routing"), this);
    m_deskRouting->setObjectName(QStringLiteral("Desk Routing"));
    m_deskRows = new QFormLayout(m_deskRouting);
    m_desk = new QComboBox(m_deskRouting);
    m_desk->setObjectName(QStringLiteral("Deliver to Desk"));
    m_desk->setAccessibleName(tr("Deliver to Desk"));
    connect(m_desk, &QComboBox::activated, this,
        [this](int index) { m_model->setSelectedDeskID(m_desk->itemData(index).toString()); });
    m_deskRows->addRow(tr("Deliver to Desk"), m_desk);
    m_moveExisting = new QCheckBox(tr("Also move previously synced emails to this Desk"), m_deskRouting);
    m_moveExisting->setObjectName(QStringLiteral("moveExistingMail"));
    connect(m_moveExisting, &QCheckBox::clicked, m_model, &AccountSheetModel::setMigrateExistingMail);
    m_deskRows->addRow(m_moveExisting);
    m_visibility = new QComboBox(m_deskRouting);
    m_visibility->setObjectName(QStringLiteral("Incoming Privacy"));
    m_visibility->setAccessibleName(tr("Incoming Privacy"));
    for (const CorrespondenceVisibility visibility : allCases<CorrespondenceVisibility>())
        m_visibility->addItem(title(visibility), static_cast<int>(visibility));
    connect(m_visibility, &QComboBox::activated, this, [this](int index) {
        m_model->setDefaultVisibility(
            static_cast<CorrespondenceVisibility>(m_visibility->itemData(index).toInt()));
    });
    m_deskRows->addRow(tr("Incoming Privacy"), m_visibility);
    form.addWidget(m_deskRouting);
}

void AddAccountSheet::buildServerSections(QLayout& form)
{
    const auto securityOf = [](const QComboBox& picker, int index) {
        return static_cast<IMAPSecurityMode>(picker.itemData(index).toInt());
    };

    m_imapSection = new QGroupBox(tr("Incoming IMAP"), this);
    m_imapSection->setObjectName(QStringLiteral("Incoming IMAP"));
    auto* imapRows = new QFormLayout(m_imapSection);
    m_host = textField(QT_TR_NOOP("Hostname"), QStringLiteral("imap.example.com"), m_imapSection);
    connect(m_host, &QLineEdit::textEdited, m_model, &AccountSheetModel::setHost);
    imapRows->addRow(tr("Hostname"), m_host);
    m_security = securityPicker("imapSecurity", m_imapSection);
    connect(m_security, &QComboBox::activated, this,
        [this, securityOf](int index) { m_model->setSecurity(securityOf(*m_security, index)); });
    m_port = portField("imapPort", m_imapSection);
    connect(m_port, &QLineEdit::textEdited, m_model, &AccountSheetModel::setPortText);
    auto* imapSecurityRow = new QHBoxLayout;
    imapSecurityRow->addWidget(m_security, 1);
    imapSecurityRow->addWidget(new QLabel(AddAccountSheet::tr("Port"), m_imapSection));
    imapSecurityRow->addWidget(m_port);
    imapRows->addRow(AddAccountSheet::tr("Security"), imapSecurityRow);
    m_username = textField(QT_TR_NOOP("Username"), tr("Defaults to your email address"), m_imapSection);
    connect(m_username, &QLineEdit::textEdited, m_model, &AccountSheetModel::setUsername);
    imapRows->addRow(tr("Username"), m_username);
    form.addWidget(m_imapSection);

    m_smtpSection = new QGroupBox(tr("Outgoing SMTP"), this);
    m_smtpSection->setObjectName(QStringLiteral("Outgoing SMTP"));
    auto* smtpRows = m_smtpRows = new QFormLayout(m_smtpSection);
    m_smtpHost = textField(QT_TR_NOOP("SMTP Host"), QStringLiteral("smtp.example.com"), m_smtpSection);
    connect(m_smtpHost, &QLineEdit::textEdited, m_model, &AccountSheetModel::setSmtpHost);
    smtpRows->addRow(tr("SMTP Host"), m_smtpHost);
    m_smtpSecurity = securityPicker("smtpSecurity", m_smtpSection);
    connect(m_smtpSecurity, &QComboBox::activated, this,
        [this, securityOf](int index) { m_model->setSmtpSecurity(securityOf(*m_smtpSecurity, index)); });
    m_smtpPort = portField("smtpPort", m_smtpSection);
    connect(m_smtpPort, &QLineEdit::textEdited, m_model, &AccountSheetModel::setSmtpPortText);
    auto* smtpSecurityRow = new QHBoxLayout;
    smtpSecurityRow->addWidget(m_smtpSecurity, 1);
    smtpSecurityRow->addWidget(new QLabel(AddAccountSheet::tr("Port"), m_smtpSection));
    smtpSecurityRow->addWidget(m_smtpPort);
    smtpRows->addRow(AddAccountSheet::tr("Security"), smtpSecurityRow);
    m_separateSMTPUsername = new QCheckBox(tr("Use a different user name for sending"), m_smtpSection);
    m_separateSMTPUsername->setObjectName(QStringLiteral("separateSMTPUsername"));
    connect(m_separateSMTPUsername, &QCheckBox::clicked, m_model,
        &AccountSheetModel::setUsesSeparateSMTPUsername);
    smtpRows->addRow(m_separateSMTPUsername);
    m_smtpUsername
        = textField(QT_TR_NOOP("SMTP Username"), tr("The user name the SMTP server wants"), m_smtpSection);
    connect(m_smtpUsername, &QLineEdit::textEdited, m_model, &AccountSheetModel::setSmtpUsername);
    smtpRows->addRow(tr("SMTP Username"), m_smtpUsername);
    form.addWidget(m_smtpSection);

    m_summarySection = new QGroupBox(this);
    m_summarySection->setObjectName(QStringLiteral("serverSummary"));
    auto* summaryRow = new QHBoxLayout(m_summarySection);
    auto* lock = new QLabel(m_summarySection);
    lock->setPixmap(symbolIcon(QStringLiteral("lock.shield"), Theme::secondary()).pixmap(14, 14));
    summaryRow->addWidget(lock);
    m_summary
        = styledLabel(QString(), TextStyle::caption, QFont::Normal, Theme::secondary(), m_summarySection);
    m_summary->setObjectName(QStringLiteral("serverSummaryText"));
    summaryRow->addWidget(m_summary);
    summaryRow->addStretch(1);
    //: button: shows the server settings
    auto* edit = new QPushButton(tr("Edit"), m_summarySection);
    edit->setObjectName(QStringLiteral("editServers"));
    makeLink(*edit);
    connect(edit, &QPushButton::clicked, m_model, &AccountSheetModel::openServerDetails);
    summaryRow->addWidget(edit);
    form.addWidget(m_summarySection);
}

void AddAccountSheet::buildStatusLine(QLayout& column)
{
    auto* status = new StatusLine(this);
    m_status = status;
    m_status->setObjectName(QStringLiteral("statusLine"));
    auto* row = new QHBoxLayout(m_status);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    m_statusIcon = new QLabel(m_status);
    m_statusIcon->setObjectName(QStringLiteral("statusIcon"));
    m_statusIcon->setFixedSize(16, 16);
    row->addWidget(m_statusIcon, 0, Qt::AlignVCenter);
    m_statusText = styledLabel(QString(), TextStyle::callout, QFont::Normal, Theme::primary(), m_status);
    m_statusText->setObjectName(QStringLiteral("statusText"));
    m_statusText->setWordWrap(true);
    m_statusText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    row->addWidget(m_statusText, 1);
    column.addWidget(m_status);
}

void AddAccountSheet::buildSignInWait(QLayout& column)
{
    m_signInWait = new StatusLine(this);
    m_signInWait->setObjectName(QStringLiteral("signInWait"));
    auto* rows = new QVBoxLayout(m_signInWait);
    rows->setContentsMargins(12, 8, 12, 8);
    rows->setSpacing(6);
    m_signInWaitText
        = styledLabel(QString(), TextStyle::callout, QFont::Normal, Theme::primary(), m_signInWait);
    m_signInWaitText->setObjectName(QStringLiteral("signInWaitText"));
    m_signInWaitText->setWordWrap(true);
    rows->addWidget(m_signInWaitText);
    auto* addressRow = new QHBoxLayout;
    addressRow->setSpacing(6);
    m_signInAddress = new QLineEdit(m_signInWait);
    m_signInAddress->setObjectName(QStringLiteral("signInAddress"));
    m_signInAddress->setAccessibleName(tr("Sign-in address"));
    m_signInAddress->setReadOnly(true);
    addressRow->addWidget(m_signInAddress, 1);
    //: button: copies the sign-in address
    m_copySignInAddress = new QPushButton(tr("Copy"), m_signInWait);
    m_copySignInAddress->setAutoDefault(false);
    connect(m_copySignInAddress, &QPushButton::clicked, this,
        [this] { QGuiApplication::clipboard()->setText(m_signInAddress->text()); });
    addressRow->addWidget(m_copySignInAddress);
    m_cancelSignIn = new QPushButton(tr("Cancel Sign-In"), m_signInWait);
    m_cancelSignIn->setAutoDefault(false);
    connect(m_cancelSignIn, &QPushButton::clicked, &m_model->store(), &MailStore::cancelOAuthSignIn);
    addressRow->addWidget(m_cancelSignIn);
    rows->addLayout(addressRow);
    column.addWidget(m_signInWait);
}

void AddAccountSheet::buildButtonRow(QLayout& column)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_test = new QPushButton(tr("Test Connection"), this);
    m_test->setAutoDefault(false);
    connect(m_test, &QPushButton::clicked, this, &AddAccountSheet::rememberFocus);
    connect(m_test, &QPushButton::clicked, m_model, &AccountSheetModel::runTestConnection);
    row->addWidget(m_test);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("busyIndicator"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(48, 8);
    row->addSpacing(4 - row->spacing());
    row->addWidget(m_progress);
    row->addStretch(1);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(m_cancel);
    m_primary = new QPushButton(this);
    m_primary->setObjectName(QStringLiteral("primaryAction"));
    m_primary->setDefault(true);
    makeProminent(*m_primary);
    connect(m_primary, &QPushButton::clicked, this, &AddAccountSheet::rememberFocus);
    connect(m_primary, &QPushButton::clicked, m_model, &AccountSheetModel::runSaveAccount);
    row->addWidget(m_primary);
    static_cast<QBoxLayout&>(column).addLayout(row);
}

void AddAccountSheet::rememberFocus()
{
    m_focusBeforeAction = focusWidget();
}

void AddAccountSheet::restoreFocus()
{
    // While the action ran its buttons were disabled, which passed the focus on to a provider tile
    // where a Space would change the form: it goes back to the control the user was using.
    const QPointer<QWidget> control = std::exchange(m_focusBeforeAction, nullptr);
    if (control && control->isVisible() && control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}

void AddAccountSheet::refreshSignInWait()
{
    const std::optional<OAuthSignInWait>& wait = m_model->store().oauthSignInWait();
    const bool waitShown = m_signInWait->isVisible();
    m_signInWait->setVisible(wait && m_model->isSaving());
    if (!wait)
        return;
    // The wait's own controls take the keyboard from the disabled button that started it.
    if (!waitShown && m_signInWait->isVisible())
        m_cancelSignIn->setFocus(Qt::OtherFocusReason);
    static_cast<StatusLine*>(m_signInWait)->setError(!wait->browserOpened);
    m_signInWaitText->setText(wait->browserOpened
            ? tr("Waiting for you to sign in in your browser…")
            : tr("No browser could be opened. Open this address in a browser to sign in:"));
    showText(*m_signInAddress, wait->address.toString(QUrl::FullyEncoded));
    m_signInAddress->setVisible(!wait->browserOpened);
    m_copySignInAddress->setVisible(!wait->browserOpened);
}

void AddAccountSheet::refreshDesks()
{
    const MailStore& store = m_model->store();
    m_desk->clear();
    for (const Desk& desk : store.desks())
        m_desk->addItem(desk.name, desk.id);
    refresh();
}

void AddAccountSheet::refresh()
{
    const AccountSheetModel& model = *m_model;
    const bool busy = model.isTesting() || model.isSaving();
    for (ProviderTile* tile : std::as_const(m_tiles)) {
        tile->setChecked(tile->mode() == model.mode());
        // A test or a sign-in runs with the chosen provider's form: no other is chosen meanwhile.
        tile->setEnabled(!busy);
    }

    showText(*m_email, model.emailAddress());
    m_email->setPlaceholderText(model.mode() == AccountSetupMode::zoho
            ? QStringLiteral("you@yourcompany.com")
            : QStringLiteral("jane.doe@example.com"));
    const MailStore& store = model.store();
    showText(*m_googleClientID, store.googleOAuthClientID());
    showText(*m_microsoftClientID, store.microsoftOAuthClientID());
    showText(*m_password, model.password());
    showText(*m_displayName, model.displayName());
    using Row = AccountSheetModel::CredentialRow;
    m_accountRows->setRowVisible(m_googleClientID, model.credentialRow() == Row::googleClientID);
    m_accountRows->setRowVisible(m_microsoftClientID, model.credentialRow() == Row::microsoftClientID);
    m_accountRows->setRowVisible(m_password, model.credentialRow() == Row::password);

    m_deskRouting->setVisible(model.showsDeskRouting());
    showIndex(*m_desk, m_desk->findData(model.selectedDeskID()));
    m_moveExisting->setChecked(model.migrateExistingMail());
    m_deskRows->setRowVisible(m_moveExisting, model.showsMoveToggle());
    showIndex(*m_visibility, m_visibility->findData(static_cast<int>(model.defaultVisibility())));

    const bool sections = model.showsServerSections();
    m_imapSection->setVisible(sections);
    m_smtpSection->setVisible(sections);
    m_summarySection->setVisible(!sections);
    showText(*m_host, model.host());
    showIndex(*m_security, m_security->findData(static_cast<int>(model.security())));
    showText(*m_port, model.portText());
    showText(*m_username, model.username());
    showText(*m_smtpHost, model.smtpHost());
    showIndex(*m_smtpSecurity, m_smtpSecurity->findData(static_cast<int>(model.smtpSecurity())));
    showText(*m_smtpPort, model.smtpPortText());
    m_separateSMTPUsername->setChecked(model.usesSeparateSMTPUsername());
    showText(*m_smtpUsername, model.smtpUsername());
    m_smtpRows->setRowVisible(m_smtpUsername, model.usesSeparateSMTPUsername());
    m_summary->setText(model.serverSummary());

    m_status->setVisible(model.statusMessage().has_value());
    if (model.statusMessage()) {
        const bool isError = model.statusIsError();
        static_cast<StatusLine*>(m_status)->setError(isError);
        m_statusIcon->setPixmap(isError
                ? symbolIcon(QStringLiteral("exclamationmark.triangle.fill"), Theme::orange()).pixmap(16, 16)
                : symbolIcon(QStringLiteral("checkmark.circle.fill"), Theme::green()).pixmap(16, 16));
        m_statusText->setText(*model.statusMessage());
        setForeground(*m_statusText, isError ? Theme::primary() : Theme::secondary());
    }

    refreshSignInWait();

    m_test->setVisible(model.showsTestButton());
    m_test->setEnabled(model.canRunActions());
    m_progress->setVisible(model.isTesting() || model.isSaving());
    m_primary->setText(model.primaryActionTitle());
    m_primary->setEnabled(model.canRunActions());
}

}  // namespace kaplo
