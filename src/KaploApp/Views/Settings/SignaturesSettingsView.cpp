#include "Views/Settings/SignaturesSettingsView.h"

#include "Models/MemberNames.h"
#include "Views/Look/ButtonStyles.h"
#include "Views/Look/RoundedPanel.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"
#include "Views/Settings/SettingsControls.h"
#include "Views/Settings/SignatureStudioSections.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kaplo {

namespace {

constexpr int sidebarWidth = 230;
constexpr int scopePickerWidth = 190;
// Room beside a menu's section title for the style's margins and the separator lines.
constexpr int sectionTitlePadding = 64;
const QString defaultAccentHex = QStringLiteral("#2563EB");

void fitSectionTitles(QMenu& menu)
{
    // A menu is as wide as its items, not its section titles: a long title among short addresses
    // would be cut.
    const QFontMetrics metrics(menu.font());
    int widest = 0;
    for (const QAction* action : menu.actions())
        if (action->isSeparator())
            widest = std::max(widest, metrics.horizontalAdvance(action->text()));
    menu.setMinimumWidth(widest + sectionTitlePadding);
}

// Two signatures that differ at most in when they were stored.
bool sameContent(EmailSignature first, const EmailSignature& second)
{
    first.updatedAt = second.updatedAt;
    return first == second;
}

template <typename Item, typename Matches>
std::optional<Item> firstOf(const QList<Item>& items, Matches matches)
{
    const auto found = std::find_if(items.cbegin(), items.cend(), matches);
    return found == items.cend() ? std::nullopt : std::optional<Item>(*found);
}

std::optional<Desk> deskWithID(const MailStore& store, const QString& deskID)
{
    return firstOf(store.desks(), [&](const Desk& desk) { return desk.id == deskID; });
}

// The name of the desk, or "Desk" when no desk has that id.
QString deskName(const MailStore& store, const QString& deskID)
{
    const std::optional<Desk> desk = deskWithID(store, deskID);
    //: the name shown for a desk that no longer exists
    return desk ? desk->name : SignatureStudioModel::tr("Desk");
}

std::optional<IMAPAccount> accountOf(const MailStore& store, const EmailSignature& signature)
{
    if (!signature.accountID)
        return std::nullopt;
    return firstOf(
        store.accounts(), [&](const IMAPAccount& account) { return account.id == *signature.accountID; });
}

QLabel* symbolLabel(const QString& name, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(symbolIcon(name, color).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

// The rounded box behind the governance banner.
class BannerBox final : public QFrame {
public:
    using QFrame::QFrame;
    void setManaged(bool managed)
    {
        m_managed = managed;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor fill = m_managed ? withOpacity(Theme::blue(), 0.08) : Theme::controlBackground();
        const QColor border
            = m_managed ? withOpacity(Theme::blue(), 0.22) : withOpacity(Theme::secondary(), 0.18);
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    bool m_managed = false;
};

QWidget* signatureRow(const SignatureStudioModel& model, const EmailSignature& signature, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(8);
    // The accent dot: a panel whose corners meet.
    auto* accentDot = new RoundedPanel(4.5, colorFromHex(signature.accentColorHex), std::nullopt, row);
    accentDot->setFixedSize(9, 9);
    layout->addWidget(accentDot);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(
        plainLabel(signature.title, Theme::font(TextStyle::callout, QFont::Medium), Theme::primary(), row));
    texts->addWidget(
        plainLabel(model.scopeSummary(signature), Theme::font(TextStyle::caption2), Theme::secondary(), row));
    layout->addLayout(texts, 1);
    layout->addSpacing(4);
    const bool managed = model.store().isSignatureAdminControlled(signature);
    QLabel* marker = managed ? symbolLabel(QStringLiteral("lock.shield"), Theme::blue(), 12, row)
                             : symbolLabel(QStringLiteral("person.fill"), Theme::secondary(), 12, row);
    marker->setObjectName(managed ? QStringLiteral("adminMarker") : QStringLiteral("privateMarker"));
    marker->setToolTip(managed ? SignaturesSettingsView::tr("Admin-managed shared signature")
                               : SignaturesSettingsView::tr("Private signature"));
    layout->addWidget(marker);
    return row;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    return plainLabel(text, Theme::font(TextStyle::caption), Theme::secondary(), parent);
}

}  // namespace

std::optional<QString> hexString(const QColor& color)
{
    if (!color.isValid())
        return std::nullopt;
    const QColor rgb = color.toRgb();
    const auto component = [](float value) { return static_cast<int>(std::lround(value * 255.0)); };
    return QStringLiteral("#%1%2%3")
        .arg(component(rgb.redF()), 2, 16, QLatin1Char('0'))
        .arg(component(rgb.greenF()), 2, 16, QLatin1Char('0'))
        .arg(component(rgb.blueF()), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// --- The model ------------------------------------------------------------------------------------

SignatureStudioModel::SignatureStudioModel(MailStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_accentColor(colorFromHex(defaultAccentHex))
{
}

const QList<SignatureColorPreset>& SignatureStudioModel::colorPresets()
{
    static const QList<SignatureColorPreset> presets {
        { QString::fromUtf8(QT_TR_NOOP("Fennowick Blue")), QStringLiteral("#2563EB") },
        { QString::fromUtf8(QT_TR_NOOP("Emerald")), QStringLiteral("#0F766E") },
        { QString::fromUtf8(QT_TR_NOOP("Royal Indigo")), QStringLiteral("#4F46E5") },
        { QString::fromUtf8(QT_TR_NOOP("Crimson")), QStringLiteral("#DC2626") },
        { QString::fromUtf8(QT_TR_NOOP("Amber")), QStringLiteral("#D97706") },
        { QString::fromUtf8(QT_TR_NOOP("Ink Slate")), QStringLiteral("#111827") },
    };
    return presets;
}

QList<EmailSignature> SignatureStudioModel::deskSignatures() const
{
    QList<EmailSignature> result;
    std::copy_if(m_store.signatures().cbegin(), m_store.signatures().cend(), std::back_inserter(result),
        [](const EmailSignature& signature) { return !signature.isPerAccount(); });
    return result;
}

QList<EmailSignature> SignatureStudioModel::accountSignatures() const
{
    QList<EmailSignature> result;
    std::copy_if(m_store.signatures().cbegin(), m_store.signatures().cend(), std::back_inserter(result),
        [](const EmailSignature& signature) { return signature.isPerAccount(); });
    return result;
}

void SignatureStudioModel::selectSignature(const EmailSignature& signature)
{
    const bool editorWasShown = m_draft.has_value();
    const QColor accent = colorFromHex(signature.accentColorHex);
    const bool accentChanged = accent != m_accentColor;
    m_selectedSignatureID = signature.id;
    m_draft = signature;
    m_accentColor = accent;
    m_isDirty = false;
    // The colour well's change reaches the draft only while the editor is on screen.
    if (editorWasShown && accentChanged)
        applyAccentColorRule();
    Q_EMIT stateChanged();
}

void SignatureStudioModel::selectFromList(const std::optional<QString>& signatureID)
{
    if (!signatureID)
        return;
    if (const std::optional<EmailSignature> signature = storedSignature(*signatureID))
        selectSignature(*signature);
}

void SignatureStudioModel::selectFirstSignature()
{
    if (!m_selectedSignatureID && !m_store.signatures().isEmpty())
        selectSignature(m_store.signatures().first());
}

QCoro::Task<> SignatureStudioModel::createSignature(Desk desk, std::optional<IMAPAccount> account)
{
    EmailSignature signature;
    signature.id
        = QStringLiteral("sig_") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower();
    signature.deskID = desk.id;
    signature.accountID = account ? std::optional(account->id) : std::nullopt;
    signature.templateStyle = SignatureTemplateStyle::accentBar;
    signature.accentColorHex = defaultAccentHex;
    signature.companyName = desk.name;
    signature.updatedAt = QDateTime::currentDateTimeUtc();
    if (account) {
        signature.title = account->displayName.isEmpty() ? account->emailAddress
                                                         : tr("%1 Footer").arg(account->displayName);
        signature.fullName = account->displayName;
        signature.email = account->emailAddress;
    } else {
        signature.title = tr("%1 Signature").arg(desk.name);
        signature.fullName
            = m_store.deskMembers().isEmpty() ? QString() : shownMemberName(m_store.deskMembers().first());
    }

    const QPointer self(this);
    QCoro::Task<bool> saving = m_store.saveSignature(signature);
    co_await saving;
    if (!self)
        co_return;
    // Selected even when the store refused it, so that nothing typed is lost and Save can try again.
    selectSignature(signature);
    Q_EMIT creationEnded();
}

Desk SignatureStudioModel::deskForAccount(const IMAPAccount& account) const
{
    return deskWithID(m_store, account.deskID).value_or(m_store.activeDesk());
}

QString SignatureStudioModel::scopeSummary(const EmailSignature& signature) const
{
    if (const std::optional<IMAPAccount> account = accountOf(m_store, signature))
        return account->emailAddress;
    if (const std::optional<Desk> desk = deskWithID(m_store, signature.deskID))
        //: %1 is a desk's name: the desk's default signature
        return tr("%1 Default").arg(desk->name);
    return tr("Desk Default");
}

SignatureGovernance SignatureStudioModel::governance(const EmailSignature& signature) const
{
    const bool managed = m_store.isSignatureAdminControlled(signature);
    const QString symbol
        = managed ? QStringLiteral("lock.shield.fill") : QStringLiteral("person.crop.circle.fill");
    if (const std::optional<IMAPAccount> account = accountOf(m_store, signature)) {
        if (managed)
            return { true, symbol, tr("Shared Email Signature · Admin-Managed"),
                tr("Attached to shared mailbox %1. Team members sending from this address "
                   "automatically inherit this footer.")
                    .arg(account->emailAddress) };
        return { false, symbol, tr("Private Email Signature · Personal Control"),
            tr("Attached to private mailbox %1. Only you control and use this footer.")
                .arg(account->emailAddress) };
    }
    const QString desk = deskName(m_store, signature.deskID);
    if (managed)
        return { true, symbol, tr("Shared Desk Default · Admin-Managed"),
            tr("Default footer for shared desk \"%1\". Shared users inherit it unless a per-email "
               "signature overrides it.")
                .arg(desk) };
    return { false, symbol, tr("Private Desk Default · Personal Control"),
        tr("Default footer for \"%1\" when sending from accounts without their own per-email signature.")
            .arg(desk) };
}

bool SignatureStudioModel::isLocked() const
{
    return m_draft && !m_store.canEdit(*m_draft);
}

bool SignatureStudioModel::canSave() const
{
    if (!m_draft || isLocked())
        return false;
    return m_isDirty || !storedSignature(m_draft->id);
}

bool SignatureStudioModel::hasUnsavedChanges() const
{
    if (!m_draft || !m_isDirty)
        return false;
    const std::optional<EmailSignature> stored = storedSignature(m_draft->id);
    return !stored || !sameContent(*m_draft, *stored);
}

void SignatureStudioModel::setDraft(const EmailSignature& draft)
{
    if (!m_draft)
        return;
    m_draft = draft;
    m_isDirty = true;
    Q_EMIT stateChanged();
}

void SignatureStudioModel::setAccentColor(const QColor& color)
{
    if (color == m_accentColor)
        return;
    m_accentColor = color;
    applyAccentColorRule();
    Q_EMIT stateChanged();
}

void SignatureStudioModel::applyAccentColorRule()
{
    const std::optional<QString> hex = hexString(m_accentColor);
    if (!m_draft || !hex || hex->toUpper() == m_draft->accentColorHex.toUpper())
        return;
    EmailSignature changed = *m_draft;
    changed.accentColorHex = *hex;
    setDraft(changed);
}

void SignatureStudioModel::choosePreset(const SignatureColorPreset& preset)
{
    if (!m_draft)
        return;
    EmailSignature changed = *m_draft;
    changed.accentColorHex = preset.hex;
    setDraft(changed);
    setAccentColor(colorFromHex(preset.hex));
}

void SignatureStudioModel::chooseScope(const std::optional<QUuid>& accountID)
{
    if (!m_draft)
        return;
    EmailSignature changed = *m_draft;
    changed.accountID = accountID;
    if (accountID) {
        if (const std::optional<IMAPAccount> account = accountOf(m_store, changed))
            changed.deskID = account->deskID;
    }
    setDraft(changed);
}

QList<std::pair<QString, std::optional<QUuid>>> SignatureStudioModel::scopeOptions() const
{
    QList<std::pair<QString, std::optional<QUuid>>> options;
    const QString desk = m_draft ? deskName(m_store, m_draft->deskID) : SignatureStudioModel::tr("Desk");
    options.append({ tr("Desk Default (%1)").arg(desk), std::nullopt });
    for (const IMAPAccount& account : m_store.accounts())
        options.append({ account.emailAddress, account.id });
    return options;
}

QCoro::Task<> SignatureStudioModel::save()
{
    if (!m_draft)
        co_return;
    const EmailSignature copy = *m_draft;
    const QPointer self(this);
    QCoro::Task<bool> saving = m_store.saveSignature(copy);
    const bool stored = co_await saving;
    if (!self)
        co_return;
    // A refused or failed save keeps the mark, and with it Save and the discard question.
    if (stored && m_draft == copy) {
        m_isDirty = false;
        Q_EMIT stateChanged();
    }
    Q_EMIT saveEnded(stored);
}

void SignatureStudioModel::requestDeletion()
{
    if (!m_draft)
        return;
    m_pendingDeletion = m_draft;
    Q_EMIT stateChanged();
}

void SignatureStudioModel::cancelDeletion()
{
    m_pendingDeletion.reset();
    Q_EMIT stateChanged();
}

QCoro::Task<> SignatureStudioModel::confirmDeletion()
{
    if (!m_pendingDeletion)
        co_return;
    const EmailSignature signature = *std::exchange(m_pendingDeletion, std::nullopt);
    Q_EMIT stateChanged();
    const QPointer self(this);
    QCoro::Task<> deleting = m_store.deleteSignature(signature);
    co_await deleting;
    if (!self)
        co_return;
    // A refused or failed deletion leaves the signature listed, and the draft with its edits open.
    if (m_selectedSignatureID == signature.id && !storedSignature(signature.id)) {
        if (m_store.signatures().isEmpty()) {
            m_selectedSignatureID.reset();
            m_draft.reset();
            m_isDirty = false;
            Q_EMIT stateChanged();
        } else {
            selectSignature(m_store.signatures().first());
        }
    }
    Q_EMIT deletionEnded();
}

std::optional<EmailSignature> SignatureStudioModel::storedSignature(const QString& id) const
{
    return firstOf(m_store.signatures(), [&](const EmailSignature& signature) { return signature.id == id; });
}

// --- The colour well's dialog ------------------------------------------------------------------------

std::optional<QColor> DesktopColorPicker::pickColor(QWidget* parent, const QColor& initial)
{
    const QColor chosen = QColorDialog::getColor(initial, parent, SignaturesSettingsView::tr("Accent Color"));
    return chosen.isValid() ? std::optional(chosen) : std::nullopt;
}

// --- The studio ----------------------------------------------------------------------------------------

SignaturesSettingsView::SignaturesSettingsView(MailStore& store, Confirmations& confirmations,
    FileDialogs& fileDialogs, std::shared_ptr<ColorPicker> colorPicker, QWidget* parent)
    : QWidget(parent)
    , m_model(new SignatureStudioModel(store, this))
    , m_confirmations(confirmations)
    , m_fileDialogs(fileDialogs)
    , m_colorPicker(colorPicker ? std::move(colorPicker) : std::make_shared<DesktopColorPicker>())
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildSidebar());
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setStyleSheet(
        QStringLiteral("color: %1;").arg(withOpacity(Theme::secondary(), 0.3).name(QColor::HexArgb)));
    layout->addWidget(divider);
    layout->addWidget(buildEditorArea(), 1);

    const auto listChanged = [this] {
        refreshList();
        fillNewMenu();
        fillCreateMenu();
    };
    connect(&store, &MailStore::signaturesChanged, this, listChanged);
    connect(&store, &MailStore::desksChanged, this, listChanged);
    connect(&store, &MailStore::accountsChanged, this, listChanged);
    connect(&store, &MailStore::teamSessionChanged, this, listChanged);
    connect(m_model, &SignatureStudioModel::stateChanged, this, [this] {
        refreshEditorArea();
        markListSelection();
    });
    listChanged();
    refreshEditorArea();
}

SignaturesSettingsView::~SignaturesSettingsView() = default;

QWidget* SignaturesSettingsView::buildSidebar()
{
    auto* sidebar = new QWidget(this);
    sidebar->setObjectName(QStringLiteral("signatureSidebar"));
    sidebar->setFixedWidth(sidebarWidth);
    fillBackground(*sidebar, withOpacity(Theme::controlBackground(), 0.35));
    auto* layout = new QVBoxLayout(sidebar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 10, 12, 10);
    header->addWidget(plainLabel(
        tr("Signatures"), Theme::font(TextStyle::headline, QFont::DemiBold), Theme::primary(), sidebar));
    header->addStretch(1);
    m_newButton = new QToolButton(sidebar);
    m_newButton->setIcon(symbolIcon(QStringLiteral("plus"), Theme::primary()));
    m_newButton->setAutoRaise(true);
    m_newButton->setPopupMode(QToolButton::InstantPopup);
    m_newButton->setToolTip(tr("Create a Desk or per-email signature"));
    m_newButton->setAccessibleName(tr("New Signature"));
    m_newButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    m_newMenu = new QMenu(m_newButton);
    m_newButton->setMenu(m_newMenu);
    header->addWidget(m_newButton);
    layout->addLayout(header);

    auto* divider = new QFrame(sidebar);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setStyleSheet(
        QStringLiteral("color: %1;").arg(withOpacity(Theme::secondary(), 0.3).name(QColor::HexArgb)));
    layout->addWidget(divider);

    m_sidebarContent = new QStackedWidget(sidebar);
    auto* empty = new QWidget(m_sidebarContent);
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch(1);
    QLabel* symbol = symbolLabel(QStringLiteral("signature"), Theme::secondary(), 26, empty);
    emptyLayout->addWidget(symbol, 0, Qt::AlignHCenter);
    QLabel* title = plainLabel(
        tr("No Signatures Yet"), Theme::font(TextStyle::subheadline, QFont::Medium), Theme::primary(), empty);
    emptyLayout->addWidget(title, 0, Qt::AlignHCenter);
    QLabel* hint = plainLabel(tr("Create a Desk default or per-email footer from 6 templates."),
        Theme::font(TextStyle::caption), Theme::secondary(), empty);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignHCenter);
    emptyLayout->addWidget(hint);
    emptyLayout->addStretch(1);
    m_sidebarContent->addWidget(empty);

    m_list = new QListWidget(m_sidebarContent);
    m_list->setAccessibleName(tr("Signatures"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAttribute(Qt::WA_MacShowFocusRect, false);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &SignaturesSettingsView::listSelectionChanged);
    m_sidebarContent->addWidget(m_list);
    layout->addWidget(m_sidebarContent, 1);
    return sidebar;
}

QWidget* SignaturesSettingsView::buildEditorArea()
{
    m_editorArea = new QStackedWidget(this);

    auto* empty = new QWidget(m_editorArea);
    auto* layout = new QVBoxLayout(empty);
    layout->addStretch(1);
    layout->addWidget(
        symbolLabel(QStringLiteral("signature"), Theme::secondary(), 40, empty), 0, Qt::AlignHCenter);
    layout->addWidget(plainLabel(tr("Signature Studio"), Theme::font(TextStyle::title2, QFont::DemiBold),
                          Theme::primary(), empty),
        0, Qt::AlignHCenter);
    QLabel* description = plainLabel(tr("Select a signature on the left or create a new Desk or "
                                        "per-email footer from 6 built-in templates."),
        Theme::font(TextStyle::body), Theme::secondary(), empty);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignHCenter);
    description->setFixedWidth(380);
    layout->addWidget(description, 0, Qt::AlignHCenter);
    m_createButton = new QPushButton(tr("Create Signature"), empty);
    makeProminent(*m_createButton);
    m_createMenu = new QMenu(m_createButton);
    m_createButton->setMenu(m_createMenu);
    layout->addSpacing(8);
    layout->addWidget(m_createButton, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    m_editorArea->addWidget(empty);

    m_editorScroll = new QScrollArea(m_editorArea);
    m_editorScroll->setWidgetResizable(true);
    m_editorScroll->setFrameShape(QFrame::NoFrame);
    m_editorScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editorArea->addWidget(m_editorScroll);
    return m_editorArea;
}

void SignaturesSettingsView::fillNewMenu()
{
    m_newMenu->clear();
    m_newMenu->addSection(tr("Desk Default Signatures"));
    for (const Desk& desk : model().store().desks()) {
        const QString symbol = desk.isShared ? QStringLiteral("person.2") : QStringLiteral("desktopcomputer");
        m_newMenu->addAction(symbolIcon(symbol, Theme::primary()), uiText(tr("%1 Default").arg(desk.name)),
            this, [this, desk] { create(desk, std::nullopt); });
    }
    if (model().store().accounts().isEmpty())
        return;
    m_newMenu->addSection(uiText(tr("Per Email Address (Overrides Desk)")));
    for (const IMAPAccount& account : model().store().accounts()) {
        const QString symbol = account.defaultIncomingVisibility == CorrespondenceVisibility::sharedOnDesk
            ? QStringLiteral("envelope.badge.shield.half.filled")
            : QStringLiteral("envelope");
        m_newMenu->addAction(symbolIcon(symbol, Theme::primary()), uiText(account.emailAddress), this,
            [this, account] { create(model().deskForAccount(account), account); });
    }
    fitSectionTitles(*m_newMenu);
}

void SignaturesSettingsView::fillCreateMenu()
{
    m_createMenu->clear();
    for (const Desk& desk : model().store().desks())
        m_createMenu->addAction(uiText(tr("Desk Default: %1").arg(desk.name)), this,
            [this, desk] { create(desk, std::nullopt); });
    for (const IMAPAccount& account : model().store().accounts())
        m_createMenu->addAction(uiText(tr("Email: %1").arg(account.emailAddress)), this,
            [this, account] { create(model().deskForAccount(account), account); });
}

void SignaturesSettingsView::refreshList()
{
    const QList<EmailSignature> desk = model().deskSignatures();
    const QList<EmailSignature> perAddress = model().accountSignatures();
    m_sidebarContent->setCurrentIndex(desk.isEmpty() && perAddress.isEmpty() ? 0 : 1);

    m_updatingList = true;
    m_list->clear();
    const auto addSection = [this](const QString& title, const QList<EmailSignature>& signatures) {
        if (signatures.isEmpty())
            return;
        auto* header = new QListWidgetItem(title, m_list);
        header->setFlags(Qt::NoItemFlags);
        header->setFont(Theme::font(TextStyle::caption, QFont::DemiBold));
        header->setForeground(Theme::secondary());
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
        header->setSizeHint(QSize(0, QFontMetrics(header->font()).height() + 12));
        for (const EmailSignature& signature : signatures) {
            auto* item = new QListWidgetItem(m_list);
            item->setData(Qt::UserRole, signature.id);
            item->setData(Qt::AccessibleTextRole, signature.title);
            QWidget* row = signatureRow(model(), signature, m_list);
            item->setSizeHint(row->sizeHint());
            m_list->setItemWidget(item, row);
        }
    };
    addSection(tr("Desk Defaults"), desk);
    addSection(tr("Per Email Address"), perAddress);
    m_updatingList = false;
    markListSelection();
}

void SignaturesSettingsView::markListSelection()
{
    m_updatingList = true;
    QListWidgetItem* selected = nullptr;
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        if (model().selectedSignatureID()
            && item->data(Qt::UserRole).toString() == *model().selectedSignatureID())
            selected = item;
    }
    if (selected)
        m_list->setCurrentItem(selected);
    else
        m_list->clearSelection();
    m_updatingList = false;
}

void SignaturesSettingsView::listSelectionChanged()
{
    if (m_updatingList)
        return;
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        markListSelection();  // a deselection keeps the previous selection
        return;
    }
    const QString id = selected.first()->data(Qt::UserRole).toString();
    if (id == model().selectedSignatureID())
        return;
    if (!mayLeaveDraft()) {
        markListSelection();
        return;
    }
    model().selectFromList(id);
}

bool SignaturesSettingsView::mayLeaveDraft()
{
    if (!model().hasUnsavedChanges())
        return true;
    return m_confirmations.confirm(this,
        ConfirmationRequest { tr("Unsaved Changes"),
            tr("Discard changes to \"%1\"?").arg(model().draft()->title), tr("Discard"), true });
}

void SignaturesSettingsView::create(const Desk& desk, const std::optional<IMAPAccount>& account)
{
    if (mayLeaveDraft())
        model().createSignature(desk, account);
}

void SignaturesSettingsView::deleteDraft()
{
    model().requestDeletion();
    const std::optional<EmailSignature> pending = model().pendingDeletion();
    if (!pending)
        return;
    const bool confirmed = m_confirmations.confirm(this,
        ConfirmationRequest { tr("Delete Signature?"),
            tr("Remove \"%1\"? Any accounts using it will fall back to the Desk default or no signature.")
                .arg(pending->title),
            tr("Delete"), true });
    if (confirmed)
        model().confirmDeletion();
    else
        model().cancelDeletion();
}

void SignaturesSettingsView::refreshEditorArea()
{
    if (!model().draft()) {
        m_editorArea->setCurrentIndex(0);
        if (m_editor)
            m_editor->deleteLater();
        m_editor = nullptr;
        return;
    }
    if (!m_editor) {
        m_editor = new SignatureEditor(model(), m_fileDialogs, m_colorPicker);
        connect(m_editor, &SignatureEditor::deleteRequested, this, &SignaturesSettingsView::deleteDraft);
        m_editorScroll->setWidget(m_editor);
    }
    m_editorArea->setCurrentIndex(1);
}

bool SignaturesSettingsView::showsEmptyList() const
{
    return m_sidebarContent->currentIndex() == 0;
}

bool SignaturesSettingsView::showsEmptyEditor() const
{
    return m_editorArea->currentIndex() == 0;
}

void SignaturesSettingsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    model().selectFirstSignature();
}

// --- The editor ------------------------------------------------------------------------------------------

SignatureEditor::SignatureEditor(SignatureStudioModel& model, FileDialogs& fileDialogs,
    std::shared_ptr<ColorPicker> colorPicker, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(16);

    auto* banner = new BannerBox(this);
    m_banner = banner;
    auto* bannerLayout = new QHBoxLayout(banner);
    bannerLayout->setContentsMargins(10, 10, 10, 10);
    m_bannerSymbol = new QLabel(banner);
    m_bannerSymbol->setFixedSize(22, 22);
    bannerLayout->addWidget(m_bannerSymbol, 0, Qt::AlignTop);
    auto* bannerTexts = new QVBoxLayout;
    bannerTexts->setSpacing(2);
    m_bannerTitle
        = plainLabel(QString(), Theme::font(TextStyle::caption, QFont::DemiBold), Theme::primary(), banner);
    m_bannerMessage = plainLabel(QString(), Theme::font(TextStyle::caption), Theme::secondary(), banner);
    m_bannerMessage->setWordWrap(true);
    bannerTexts->addWidget(m_bannerTitle);
    bannerTexts->addWidget(m_bannerMessage);
    bannerLayout->addLayout(bannerTexts, 1);
    layout->addWidget(banner);

    m_column = new QWidget(this);
    auto* column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* nameColumn = new QVBoxLayout;
    nameColumn->setSpacing(4);
    nameColumn->addWidget(caption(tr("Signature Name"), m_column));
    m_name = new QLineEdit(m_column);
    m_name->setPlaceholderText(tr("e.g. Sales Desk Footer"));
    m_name->setAccessibleName(tr("Signature Name"));
    nameColumn->addWidget(m_name);
    header->addLayout(nameColumn, 1);
    auto* scopeColumn = new QVBoxLayout;
    scopeColumn->setSpacing(4);
    scopeColumn->addWidget(caption(tr("Scope"), m_column));
    m_scope = new QComboBox(m_column);
    // At least as wide as before, and wide enough for its longest choice in any language.
    m_scope->setMinimumWidth(scopePickerWidth);
    m_scope->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_scope->setAccessibleName(tr("Scope"));
    scopeColumn->addWidget(m_scope);
    header->addLayout(scopeColumn);
    header->addStretch(0);
    auto* buttonsColumn = new QVBoxLayout;
    buttonsColumn->setSpacing(4);
    buttonsColumn->addWidget(caption(QStringLiteral(" "), m_column));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_delete = new QPushButton(m_column);
    m_delete->setIcon(symbolIcon(QStringLiteral("trash"), Theme::red()));
    m_delete->setToolTip(tr("Delete signature"));
    m_delete->setAccessibleName(tr("Delete signature"));
    m_save = new QPushButton(tr("Save"), m_column);
    makeProminent(*m_save);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_save);
    buttonsColumn->addLayout(buttons);
    header->addLayout(buttonsColumn);
    column->addLayout(header);
    m_preview = new SignaturePreviewCard(m_model, m_column);
    column->addWidget(m_preview);
    m_templates = new TemplatePicker(m_model, m_column);
    column->addWidget(m_templates);
    m_brand = new BrandSection(m_model, fileDialogs, std::move(colorPicker), m_column);
    column->addWidget(m_brand);
    m_details = new DetailsSection(m_model, m_column);
    column->addWidget(m_details);
    layout->addWidget(m_column);
    layout->addStretch(1);

    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        EmailSignature changed = *m_model.draft();
        changed.title = text;
        m_model.setDraft(changed);
    });
    connect(m_scope, &QComboBox::activated, this, [this](int index) {
        const QVariant chosen = m_scope->itemData(index);
        m_model.chooseScope(chosen.isNull() ? std::nullopt : std::optional(chosen.toUuid()));
    });
    connect(m_delete, &QPushButton::clicked, this, &SignatureEditor::deleteRequested);
    connect(m_save, &QPushButton::clicked, this, [this] { m_model.save(); });

    const auto refreshAll = [this] {
        refreshScopeOptions();
        refresh();
    };
    connect(&m_model, &SignatureStudioModel::stateChanged, this, refreshAll);
    connect(&m_model.store(), &MailStore::signaturesChanged, this, refreshAll);
    connect(&m_model.store(), &MailStore::accountsChanged, this, refreshAll);
    connect(&m_model.store(), &MailStore::desksChanged, this, refreshAll);
    connect(&m_model.store(), &MailStore::teamSessionChanged, this, refreshAll);
    refreshAll();
}

void SignatureEditor::refreshScopeOptions()
{
    const QSignalBlocker blocker(m_scope);
    m_scope->clear();
    for (const auto& [label, accountID] : m_model.scopeOptions())
        m_scope->addItem(label, accountID ? QVariant(*accountID) : QVariant());
}

void SignatureEditor::refresh()
{
    const std::optional<EmailSignature>& draft = m_model.draft();
    if (!draft)
        return;
    const SignatureGovernance governance = m_model.governance(*draft);
    static_cast<BannerBox*>(m_banner)->setManaged(governance.managed);
    m_bannerSymbol->setPixmap(
        symbolIcon(governance.symbolName, governance.managed ? Theme::blue() : Theme::secondary())
            .pixmap(22, 22));
    m_bannerTitle->setText(governance.title);
    m_bannerMessage->setText(governance.message);

    if (m_name->text() != draft->title)
        m_name->setText(draft->title);
    int scopeIndex = -1;
    for (int index = 0; index < m_scope->count(); ++index) {
        const QVariant data = m_scope->itemData(index);
        if ((data.isNull() && !draft->accountID) || (draft->accountID && data.toUuid() == *draft->accountID))
            scopeIndex = index;
    }
    {
        const QSignalBlocker blocker(m_scope);
        m_scope->setCurrentIndex(scopeIndex);
    }

    const bool locked = m_model.isLocked();
    m_column->setEnabled(!locked);
    m_delete->setEnabled(!locked);
    m_save->setEnabled(m_model.canSave());
}

}  // namespace kaplo
