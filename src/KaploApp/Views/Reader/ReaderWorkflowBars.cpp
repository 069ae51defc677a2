#include "Views/Reader/ReaderWorkflowBars.h"

#include "Models/MemberNames.h"
#include "State/MailStore.h"
#include "Views/Look/ButtonStyles.h"
#include "Views/Look/LineLimitedLabel.h"
#include "Views/Look/SmartDateFormatter.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"
#include "Views/Look/WrappingRowLayout.h"
#include "Views/Shell/KaploMenuCommands.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

namespace kaplo {

namespace {

// A bordered button of the small size, its text and symbol in `tint`.
QPushButton* tintedButton(
    const QString& text, const QString& symbol, const QColor& tint, QFont::Weight weight, QWidget* parent)
{
    // Names come from the user and the team: an "&" in them is text, not a mnemonic.
    auto* button = new QPushButton(symbolIcon(symbol, tint), literalTitle(text), parent);
    button->setFont(Theme::font(TextStyle::caption, weight));
    button->setIconSize(QSize(13, 13));
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3;"
                       " border-radius: 5px; padding: 3px 8px; }"
                       "QPushButton:pressed { background: %4; }"
                       "QPushButton::menu-indicator { subcontrol-position: right center;"
                       " right: 4px; }")
            .arg(tint.name(), withOpacity(tint, 0.1).name(QColor::HexArgb),
                withOpacity(tint, 0.3).name(QColor::HexArgb), withOpacity(tint, 0.22).name(QColor::HexArgb)));
    return button;
}

// A bordered button that opens `menu`.
QPushButton* menuButton(
    const QString& text, const QString& symbol, const QColor& tint, QFont::Weight weight, QWidget* parent)
{
    QPushButton* button = tintedButton(text, symbol, tint, weight, parent);
    button->setMenu(new QMenu(button));
    return button;
}

// A head of a menu's section: shown, never chosen.
void addSectionHead(QMenu& menu, const QString& text)
{
    QAction* head = menu.addAction(text);
    head->setEnabled(false);
}

QWidget* verticalDivider(int height, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(height);
    setForeground(*line, withOpacity(Theme::primary(), 0.15));
    return line;
}

constexpr QMargins barMargins { 22, 9, 22, 9 };

// A bar of actions that goes on to a second line where the reader is too narrow for all of them.
WrappingRowLayout* wrappingBarRow(QWidget* bar, int spacing)
{
    auto* row = new WrappingRowLayout(bar, spacing, 6);
    row->setContentsMargins(barMargins);
    return row;
}

QLabel* secondaryLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    setForeground(*label, Theme::secondary());
    return label;
}

struct StatusLook {
    WorkflowStatus status;
    const char* label;  // translated where shown
    QString symbol;
    QColor colour;
};

const StatusLook& lookOf(WorkflowStatus status)
{
    static const StatusLook looks[] = {
        { WorkflowStatus::actionRequired, QT_TRANSLATE_NOOP("kaplo::DeskPropertiesBar", "Action required"),
            QStringLiteral("bolt.circle.fill"), Theme::actionRequired() },
        { WorkflowStatus::waitingOn, QT_TRANSLATE_NOOP("kaplo::DeskPropertiesBar", "Waiting On"),
            QStringLiteral("hourglass"), Theme::waitingOn() },
        { WorkflowStatus::deferred, nullptr, QStringLiteral("clock.arrow.circlepath"), Theme::deferred() },
    };
    return looks[static_cast<int>(status)];
}

}  // namespace

std::optional<QString> senderDomain(const QString& address)
{
    const qsizetype at = address.indexOf(u'@');
    return at < 0 ? std::nullopt : std::optional<QString>(address.mid(at));
}

// --- The rule menu ---------------------------------------------------------------------------------

RulePickerButton::RulePickerButton(MailStore& store, EmailMessage message, QWidget* parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("rulePicker"));
    setText(tr("Always Route…"));
    setIcon(symbolIcon(QStringLiteral("arrow.triangle.branch"), Theme::primary()));
    setIconSize(QSize(13, 13));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setPopupMode(QToolButton::InstantPopup);
    placeMenuArrowBeside(*this);
    setFont(Theme::font(TextStyle::caption));
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ruleMenu"));
    const QString address = message.primarySender().address;
    const QList<DeskTray> trays = store.trays();
    const auto addTrayEntries = [&](bool wholeDomain) {
        for (const DeskTray& tray : trays) {
            menu->addAction(symbolIcon(tray.iconName, Theme::primary()),
                literalTitle(QStringLiteral("→ ") + tray.name), this,
                [&store, message, wholeDomain, id = tray.id] {
                    store.createRuleFromSender(message, wholeDomain, id, CorrespondenceEnvironment::desk);
                });
        }
    };
    addSectionHead(*menu, literalTitle(tr("Always route from %1").arg(address)));
    addTrayEntries(false);
    menu->addAction(symbolIcon(QStringLiteral("archivebox"), Theme::primary()), tr("→ Filing Cabinet"), this,
        [&store, message] {
            store.createRuleFromSender(message, false, std::nullopt, CorrespondenceEnvironment::cabinet);
        });
    if (const std::optional<QString> domain = senderDomain(address)) {
        menu->addSeparator();
        addSectionHead(*menu, literalTitle(tr("Always route entire domain %1").arg(*domain)));
        addTrayEntries(true);
    }
    setMenu(menu);
}

// --- Reception ------------------------------------------------------------------------------------

ReceptionRoutingBar::ReceptionRoutingBar(MailStore& store, EmailMessage message, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("receptionRoutingBar"));
    WrappingRowLayout* row = wrappingBarRow(this, 8);
    row->addWidget(
        secondaryLabel(tr("Route to Desk:"), Theme::font(TextStyle::caption, QFont::DemiBold), this));
    for (const DeskTray& tray : store.trays()) {
        QPushButton* button
            = tintedButton(tray.name, tray.iconName, colorFromHex(tray.colorHex), QFont::Medium, this);
        button->setObjectName(QStringLiteral("trayButton"));
        connect(button, &QPushButton::clicked, this,
            [&store, message, id = tray.id] { store.moveToTray(message, id); });
        row->addWidget(button);
    }
    row->addWidget(verticalDivider(16, this));
    row->addWidget(new RulePickerButton(store, message, this));
    QPushButton* file = tintedButton(
        tr("File to Cabinet"), QStringLiteral("archivebox"), Theme::primary(), QFont::Medium, this);
    file->setObjectName(QStringLiteral("fileToCabinet"));
    connect(file, &QPushButton::clicked, this, [&store, message] { store.fileToCabinet(message); });
    row->addWidget(file);
}

// --- Desk -----------------------------------------------------------------------------------------

DeskPropertiesBar::DeskPropertiesBar(MailStore& store, EmailMessage message, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_message(std::move(message))
{
    setObjectName(QStringLiteral("deskPropertiesBar"));
    WrappingRowLayout* row = wrappingBarRow(this, 10);
    row->addWidget(buildTrayMenu());
    row->addWidget(buildStatusGroup());
    if (!m_store.workspaces().isEmpty())
        row->addWidget(buildWorkspaceMenu());
    row->addWidget(buildSharingMenu());

    const bool hasNote = m_message.workflow.statusNote.has_value();
    QPushButton* note = tintedButton(hasNote ? tr("Edit Note") : tr("Desk Note"), QStringLiteral("note.text"),
        hasNote ? Theme::orange() : Theme::secondary(), QFont::Normal, this);
    note->setObjectName(QStringLiteral("deskNoteButton"));
    reserveWidestText(*note, { tr("Desk Note"), tr("Edit Note") });
    connect(note, &QPushButton::clicked, this, &DeskPropertiesBar::deskNoteToggled);
    row->addWidget(note);

    // Amounts are in the user's currency; a locale without one (C, on minimal systems) names the field.
    const QString currency = QLocale().currencySymbol();
    m_details = tintedButton(tr("Ref & %1").arg(currency.isEmpty() ? tr("Amount") : currency),
        QStringLiteral("tag"), Theme::primary(), QFont::Normal, this);
    m_details->setObjectName(QStringLiteral("detailsButton"));
    connect(m_details, &QPushButton::clicked, this, &DeskPropertiesBar::detailsRequested);
    row->addWidget(m_details);

    row->addWidget(new RulePickerButton(m_store, m_message, this));

    auto* file
        //: a button: file the message in the Filing Cabinet
        = new QPushButton(symbolIcon(QStringLiteral("archivebox"), QColor(Qt::white)), tr("File"), this);
    file->setObjectName(QStringLiteral("fileButton"));
    file->setFont(Theme::font(TextStyle::caption, QFont::Medium));
    file->setToolTip(tr("Archive completed correspondence into Filing Cabinet"));
    makeProminent(*file);
    connect(file, &QPushButton::clicked, this, [this] { m_store.fileToCabinet(m_message); });
    row->addTrailingWidget(file);
}

QString DeskPropertiesBar::deferButtonLabel(const CorrespondenceWorkflow& workflow)
{
    if (workflow.status == WorkflowStatus::deferred && workflow.reminderDate)
        return tr("Deferred · %1").arg(SmartDateFormatter::shared().shortString(*workflow.reminderDate));
    //: a button: put the message off until a reminder
    return tr("Defer");
}

QWidget* DeskPropertiesBar::buildTrayMenu()
{
    const std::optional<DeskTray> current = m_store.tray(m_message.workflow.trayID);
    QPushButton* button = menuButton(current ? current->name : tr("In Tray"),
        current ? current->iconName : QStringLiteral("tray.full"), Theme::primary(), QFont::DemiBold, this);
    button->setObjectName(QStringLiteral("trayMenu"));
    QMenu* menu = button->menu();
    for (const DeskTray& tray : m_store.trays()) {
        menu->addAction(symbolIcon(tray.iconName, Theme::primary()), literalTitle(tray.name), this,
            [this, id = tray.id] { m_store.moveToTray(m_message, id); });
    }
    menu->addSeparator();
    menu->addAction(symbolIcon(QStringLiteral("tray.and.arrow.down"), Theme::primary()),
        tr("Return to Reception"), this, [this] { m_store.returnToReception(m_message); });
    return button;
}

QWidget* DeskPropertiesBar::buildStatusGroup()
{
    auto* group = new QWidget(this);
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const WorkflowStatus status = m_message.workflow.status;
    const auto tintFor = [status](const StatusLook& look) {
        return look.status == status ? look.colour : Theme::secondary();
    };
    for (const WorkflowStatus choice : { WorkflowStatus::actionRequired, WorkflowStatus::waitingOn }) {
        const StatusLook& look = lookOf(choice);
        QPushButton* button = tintedButton(tr(look.label), look.symbol, tintFor(look), QFont::Medium, group);
        button->setObjectName(choice == WorkflowStatus::actionRequired
                ? QStringLiteral("actionRequiredButton")
                : QStringLiteral("waitingOnButton"));
        connect(
            button, &QPushButton::clicked, this, [this, choice] { m_store.setStatus(choice, m_message); });
        row->addWidget(button);
    }
    const StatusLook& deferred = lookOf(WorkflowStatus::deferred);
    m_defer = tintedButton(
        deferButtonLabel(m_message.workflow), deferred.symbol, tintFor(deferred), QFont::Medium, group);
    m_defer->setObjectName(QStringLiteral("deferButton"));
    // A status change shows a reminder's date on this button: the room for it is kept from the start,
    // so the bar does not flow anew under the pointer.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QStringList labels { deferButtonLabel({}) };
    for (const QDateTime& reminder :
        { now, now.addDays(-1), now.addDays(1), now.addDays(3), now.addDays(30) }) {
        CorrespondenceWorkflow deferredUntil;
        deferredUntil.status = WorkflowStatus::deferred;
        deferredUntil.reminderDate = reminder;
        labels.append(deferButtonLabel(deferredUntil));
    }
    reserveWidestText(*m_defer, labels);
    connect(m_defer, &QPushButton::clicked, this, &DeskPropertiesBar::deferRequested);
    row->addWidget(m_defer);
    return group;
}

QWidget* DeskPropertiesBar::buildWorkspaceMenu()
{
    const std::optional<BusinessWorkspace> current = m_store.workspace(m_message.workflow.workspaceID);
    QPushButton* button = menuButton(current ? current->name : tr("Workspace"),
        current ? current->iconName : QStringLiteral("building.2"), Theme::primary(), QFont::Normal, this);
    button->setObjectName(QStringLiteral("workspaceMenu"));
    QMenu* menu = button->menu();
    menu->addAction(tr("No Workspace"), this, [this] { m_store.setWorkspace(std::nullopt, m_message); });
    menu->addSeparator();
    for (const BusinessWorkspace& workspace : m_store.workspaces()) {
        menu->addAction(symbolIcon(workspace.iconName, Theme::primary()), literalTitle(workspace.name), this,
            [this, id = workspace.id] { m_store.setWorkspace(id, m_message); });
    }
    return button;
}

QWidget* DeskPropertiesBar::buildSharingMenu()
{
    const CorrespondenceWorkflow& workflow = m_message.workflow;
    const bool shared = workflow.visibility == CorrespondenceVisibility::sharedOnDesk;
    const std::optional<QString> assignee = shownAssigneeName(workflow);
    const bool assigned = assignee.has_value();
    //: who sees the message: the desk's members, or its owner only
    QString label = shared ? tr("Shared on Desk") : tr("Private");
    QString symbol = shared ? QStringLiteral("person.2.fill") : QStringLiteral("lock.fill");
    if (assigned) {
        label = tr("Assigned: %1").arg(*assignee);
        symbol = QStringLiteral("person.fill");
    }
    QPushButton* button = menuButton(label, symbol, shared ? Theme::sharedOnDesk() : Theme::secondary(),
        assigned ? QFont::Medium : QFont::Normal, this);
    button->setObjectName(QStringLiteral("sharingMenu"));
    QMenu* menu = button->menu();
    menu->addAction(symbolIcon(QStringLiteral("lock.fill"), Theme::primary()), tr("Private (My Eyes Only)"),
        this, [this] { m_store.setVisibility(CorrespondenceVisibility::privateOnly, m_message); });
    menu->addAction(symbolIcon(QStringLiteral("person.2.fill"), Theme::primary()),
        literalTitle(tr("Share on %1").arg(m_store.activeDesk().name)), this,
        [this] { m_store.setVisibility(CorrespondenceVisibility::sharedOnDesk, m_message); });
    if (!m_store.deskMembers().isEmpty()) {
        menu->addSeparator();
        addSectionHead(*menu, tr("Assign to:"));
        menu->addAction(tr("Unassigned"), this, [this] { m_store.assignMember(std::nullopt, m_message); });
        for (const DeskMember& member : m_store.deskMembers()) {
            menu->addAction(
                symbolIcon(member.isCurrentUser ? QStringLiteral("person.fill") : QStringLiteral("person"),
                    Theme::primary()),
                literalTitle(shownMemberName(member)), this,
                [this, member] { m_store.assignMember(member, m_message); });
        }
    }
    return button;
}

// --- Filing Cabinet -------------------------------------------------------------------------------

CabinetBar::CabinetBar(MailStore& store, EmailMessage message, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cabinetBar"));
    // Its texts run longer in some languages: the buttons go on to a second line rather than cut them.
    WrappingRowLayout* row = wrappingBarRow(this, 10);
    auto* symbol = new QLabel(this);
    const int side = QFontMetrics(Theme::font(TextStyle::callout)).height();
    symbol->setPixmap(symbolIcon(QStringLiteral("archivebox.fill"), Theme::secondary()).pixmap(side, side));
    row->addWidget(symbol);
    QLabel* text = secondaryLabel(filedText(store, message.workflow), Theme::font(TextStyle::callout), this);
    text->setObjectName(QStringLiteral("filedText"));
    row->addWidget(text);
    QPushButton* toReception = tintedButton(tr("Return to Reception"), QStringLiteral("tray.and.arrow.down"),
        Theme::primary(), QFont::Normal, this);
    toReception->setObjectName(QStringLiteral("returnToReception"));
    connect(
        toReception, &QPushButton::clicked, this, [&store, message] { store.returnToReception(message); });
    row->addTrailingWidget(toReception);
    QPushButton* restore = tintedButton(
        tr("Restore to Desk"), QStringLiteral("tray.and.arrow.up"), Theme::primary(), QFont::Normal, this);
    restore->setObjectName(QStringLiteral("restoreToDesk"));
    connect(restore, &QPushButton::clicked, this, [&store, message] { store.restoreFromCabinet(message); });
    row->addTrailingWidget(restore);
}

QString CabinetBar::filedText(const MailStore& store, const CorrespondenceWorkflow& workflow)
{
    const std::optional<DeskTray> origin = store.tray(workflow.trayID);
    return origin ? tr("Filed in Cabinet · Originally in %1").arg(origin->name) : tr("Filed in Cabinet");
}

// --- Desk note ------------------------------------------------------------------------------------

DeskNoteStrip::DeskNoteStrip(MailStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("deskNoteStrip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* symbol = new QLabel(this);
    const int side = QFontMetrics(Theme::font(TextStyle::caption)).height();
    symbol->setPixmap(symbolIcon(QStringLiteral("note.text"), Theme::orange()).pixmap(side, side));
    row->addWidget(symbol);
    m_modes = new QStackedWidget(this);
    row->addWidget(m_modes, 1);

    auto* reading = new QWidget(m_modes);
    auto* readingRow = new QHBoxLayout(reading);
    readingRow->setContentsMargins(0, 0, 0, 0);
    readingRow->setSpacing(8);
    m_noteText = new LineLimitedLabel(2, reading);
    m_noteText->setObjectName(QStringLiteral("deskNoteText"));
    m_noteText->setFont(Theme::font(TextStyle::callout));
    readingRow->addWidget(m_noteText, 1);
    auto* edit = new QPushButton(tr("Edit"), reading);
    edit->setObjectName(QStringLiteral("editDeskNote"));
    makeFlat(*edit);
    edit->setFont(Theme::font(TextStyle::caption));
    connect(edit, &QPushButton::clicked, this, &DeskNoteStrip::startEditing);
    readingRow->addWidget(edit);
    auto* clear = new QPushButton(
        symbolIcon(QStringLiteral("xmark.circle.fill"), Theme::secondary()), QString(), reading);
    clear->setObjectName(QStringLiteral("clearDeskNote"));
    makeFlat(*clear);
    clear->setAccessibleName(tr("Clear Note"));
    connect(clear, &QPushButton::clicked, this, [this] {
        if (m_message)
            m_store.setStatusNote(std::nullopt, *m_message);
    });
    readingRow->addWidget(clear);
    m_modes->addWidget(reading);

    auto* editing = new QWidget(m_modes);
    auto* editingRow = new QHBoxLayout(editing);
    editingRow->setContentsMargins(0, 0, 0, 0);
    editingRow->setSpacing(8);
    m_editor = new QLineEdit(editing);
    m_editor->setObjectName(QStringLiteral("deskNoteEditor"));
    m_editor->setFont(Theme::font(TextStyle::callout));
    m_editor->setFrame(false);
    m_editor->setPlaceholderText(tr("Add an internal desk note (never sent to recipients)…"));
    connect(m_editor, &QLineEdit::returnPressed, this, &DeskNoteStrip::save);
    editingRow->addWidget(m_editor, 1);
    auto* saveButton = new QPushButton(tr("Save"), editing);
    saveButton->setObjectName(QStringLiteral("saveDeskNote"));
    makeProminent(*saveButton);
    connect(saveButton, &QPushButton::clicked, this, &DeskNoteStrip::save);
    editingRow->addWidget(saveButton);
    auto* cancel = new QPushButton(tr("Cancel"), editing);
    cancel->setObjectName(QStringLiteral("cancelDeskNote"));
    makeFlat(*cancel);
    connect(cancel, &QPushButton::clicked, this, [this] { setEditing(false); });
    editingRow->addWidget(cancel);
    m_modes->addWidget(editing);
}

void DeskNoteStrip::setMessage(const EmailMessage& message)
{
    const bool another = !m_message || m_message->id() != message.id();
    m_message = message;
    if (another && m_editing) {
        m_editor->setText(message.workflow.statusNote.value_or(QString()));
        setEditing(false);
    }
    showNote();
    Q_EMIT stateChanged();
}

void DeskNoteStrip::startEditing()
{
    m_editor->setText(m_message ? m_message->workflow.statusNote.value_or(QString()) : QString());
    setEditing(true);
    m_editor->setFocus();
}

void DeskNoteStrip::toggleEditing()
{
    if (m_editing)
        setEditing(false);
    else
        startEditing();
}

bool DeskNoteStrip::wantsToShow() const
{
    return m_editing || (m_message && !m_message->workflow.statusNote.value_or(QString()).isEmpty());
}

void DeskNoteStrip::setEditing(bool editing)
{
    m_editing = editing;
    m_modes->setCurrentIndex(editing ? 1 : 0);
    Q_EMIT stateChanged();
}

void DeskNoteStrip::save()
{
    if (!m_message)
        return;
    const QString text = m_editor->text();
    setEditing(false);
    m_store.setStatusNote(text, *m_message);
}

void DeskNoteStrip::showNote()
{
    m_noteText->setText(m_message ? m_message->workflow.statusNote.value_or(QString()) : QString());
}

}  // namespace kaplo
