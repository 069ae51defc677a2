#include "Views/Settings/WorkspacesAndTraysTab.h"

#include "Views/Look/KeyedRowList.h"
#include "Views/Look/Theme.h"
#include "Views/Settings/SettingsControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kaplo {

namespace {

// A row's symbol, name and flexible space; the caller adds the row's buttons.
QHBoxLayout* rowWithSymbolAndName(
    QWidget& row, const QString& iconName, const QString& colorHex, const QString& name)
{
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(settingsSymbol(iconName, colorFromHex(colorHex), &row));
    layout->addWidget(plainLabel(name, Theme::font(TextStyle::body, QFont::Normal), Theme::primary(), &row));
    layout->addStretch(1);
    return layout;
}

QVBoxLayout* column(QHBoxLayout* header, KeyedRowList* list)
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(8);
    layout->addLayout(header);
    layout->addWidget(list, 1);
    return layout;
}

}  // namespace

WorkspacesAndTraysTab::WorkspacesAndTraysTab(
    MailStore& store, std::function<void()> raiseMainWindow, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_raiseMainWindow(std::move(raiseMainWindow))
{
    auto* workspacesTitle = plainLabel(
        tr("Workspaces"), Theme::font(TextStyle::headline, QFont::DemiBold), Theme::primary(), this);
    QHBoxLayout* workspacesHeader
        = settingsColumnHeader(workspacesTitle, tr("Add Workspace"), m_addWorkspace, this);
    m_workspaceList = new KeyedRowList(this);
    m_workspaceList->setAccessibleName(tr("Workspaces"));

    m_trayTitle
        = plainLabel(QString(), Theme::font(TextStyle::headline, QFont::DemiBold), Theme::primary(), this);
    QHBoxLayout* traysHeader = settingsColumnHeader(m_trayTitle, tr("Add Tray"), m_addTray, this);
    m_trayList = new KeyedRowList(this);
    m_trayList->setAccessibleName(tr("Trays"));

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(16);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->addLayout(column(workspacesHeader, m_workspaceList), 1);
    layout->addLayout(column(traysHeader, m_trayList), 1);

    connect(m_addWorkspace, &QPushButton::clicked, this,
        [this] { askForSheet([](MailStore& store) { store.setShowAddWorkspaceSheet(true); }); });
    connect(m_addTray, &QPushButton::clicked, this,
        [this] { askForSheet([](MailStore& store) { store.setShowAddTraySheet(true); }); });
    connect(&m_store, &MailStore::workspacesChanged, this, &WorkspacesAndTraysTab::showWorkspaces);
    connect(&m_store, &MailStore::traysChanged, this, &WorkspacesAndTraysTab::showTrays);
    // Who may change a row follows the session and whether its desk is shared.
    for (const auto changed :
        { &MailStore::desksChanged, &MailStore::activeDeskIDChanged, &MailStore::teamSessionChanged }) {
        connect(&m_store, changed, this, &WorkspacesAndTraysTab::showTrayTitle);
        connect(&m_store, changed, this, &WorkspacesAndTraysTab::showWorkspaces);
        connect(&m_store, changed, this, &WorkspacesAndTraysTab::showTrays);
    }

    setTabOrder(m_addWorkspace, m_workspaceList);
    setTabOrder(m_workspaceList, m_addTray);
    setTabOrder(m_addTray, m_trayList);
    showWorkspaces();
    showTrays();
    showTrayTitle();
}

void WorkspacesAndTraysTab::askForSheet(const std::function<void(MailStore&)>& ask)
{
    if (m_raiseMainWindow)
        m_raiseMainWindow();
    ask(m_store);
}

void WorkspacesAndTraysTab::showWorkspaces()
{
    QList<KeyedRow> rows;
    for (const BusinessWorkspace& workspace : m_store.workspaces())
        rows.append(
            { workspace.id, { recordLook(toJson(workspace)), QString::number(m_store.canEdit(workspace)) },
                [this, workspace] { return workspaceRow(workspace); } });
    m_workspaceList->setRows(rows);
}

void WorkspacesAndTraysTab::showTrays()
{
    QList<KeyedRow> rows;
    for (const DeskTray& tray : m_store.trays())
        rows.append({ tray.id, { recordLook(toJson(tray)), QString::number(m_store.canEdit(tray)) },
            [this, tray] { return trayRow(tray); } });
    m_trayList->setRows(rows);
    const bool mayAdd = m_store.canAddTo(m_store.activeDeskID());
    m_addTray->setEnabled(mayAdd);
    m_addTray->setToolTip(mayAdd ? tr("Add Tray") : MailStore::teamAdminOnlyMessage());
}

void WorkspacesAndTraysTab::showTrayTitle()
{
    m_trayTitle->setText(tr("Trays on %1").arg(m_store.activeDesk().name));
}

QWidget* WorkspacesAndTraysTab::workspaceRow(const BusinessWorkspace& workspace)
{
    auto* row = new QWidget;
    QHBoxLayout* layout = rowWithSymbolAndName(*row, workspace.iconName, workspace.colorHex, workspace.name);
    if (!m_store.canEdit(workspace)) {
        layout->addWidget(adminManagedLock(row));
        return row;
    }
    QToolButton* edit = borderlessSymbolButton(QStringLiteral("pencil"), tr("Edit Workspace"), row);
    QToolButton* remove = borderlessSymbolButton(QStringLiteral("trash"), tr("Delete Workspace"), row);
    layout->addWidget(edit);
    layout->addWidget(remove);
    connect(edit, &QToolButton::clicked, this, [this, workspace] {
        askForSheet([workspace](MailStore& store) { store.setEditingWorkspace(workspace); });
    });
    connect(remove, &QToolButton::clicked, this, [this, workspace] { m_store.deleteWorkspace(workspace); });
    return row;
}

QWidget* WorkspacesAndTraysTab::trayRow(const DeskTray& tray)
{
    auto* row = new QWidget;
    QHBoxLayout* layout = rowWithSymbolAndName(*row, tray.iconName, tray.colorHex, tray.name);
    if (!m_store.canEdit(tray)) {
        layout->addWidget(adminManagedLock(row));
        return row;
    }
    QToolButton* edit = borderlessSymbolButton(QStringLiteral("pencil"), tr("Edit Tray"), row);
    layout->addWidget(edit);
    connect(edit, &QToolButton::clicked, this,
        [this, tray] { askForSheet([tray](MailStore& store) { store.setEditingTray(tray); }); });
    if (tray.isSystem) {
        layout->addWidget(plainLabel(
            tr("Built-in"), Theme::font(TextStyle::caption2, QFont::Normal), Theme::tertiary(), row));
        return row;
    }
    QToolButton* remove = borderlessSymbolButton(QStringLiteral("trash"), tr("Delete Tray"), row);
    layout->addWidget(remove);
    connect(remove, &QToolButton::clicked, this, [this, tray] { m_store.deleteCustomTray(tray); });
    return row;
}

}  // namespace kaplo
