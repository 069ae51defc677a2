#include "Views/Settings/SettingsView.h"

#include "State/MailStore.h"
#include "Views/Look/Accessibility.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"
#include "Views/Reader/WebEngineSandbox.h"
#include "Views/Settings/AccountsSettingsTab.h"
#include "Views/Settings/DesksAndTeamTab.h"
#include "Views/Settings/ReadingSettingsTab.h"
#include "Views/Settings/RoutingRulesTab.h"
#include "Views/Settings/SignaturesSettingsView.h"
#include "Views/Settings/WorkspacesAndTraysTab.h"

#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace kaplo {

namespace {

constexpr QSize contentSize { 820, 590 };
// Room for the widest form and a few rows of the lists; below it, the forms would scroll both ways.
constexpr QSize smallestSize { 680, 440 };
// What the window frame and the desktop's panels take of the screen's height.
constexpr int screenMargin = 60;

// The height `page` needs to show all of it without scrolling: its own hint, with each scroll area in
// it grown to its content's full height.
int unscrolledHeight(const QWidget& page)
{
    int height = page.sizeHint().height();
    for (const QScrollArea* scroll : page.findChildren<QScrollArea*>()) {
        if (const QWidget* content = scroll->widget())
            height += std::max(
                0, content->sizeHint().height() + 2 * scroll->frameWidth() - scroll->sizeHint().height());
    }
    return height;
}

// One builder per tab: each is the one place where its tab's widget is made. The window takes
// ownership of what a builder returns.
QWidget* buildAccountsTab(SettingsContext& context)
{
    return new AccountsSettingsTab(context);
}

QWidget* buildDesksAndTeamTab(SettingsContext& context)
{
    return new DesksAndTeamTab(context);
}

QWidget* buildWorkspacesAndTraysTab(SettingsContext& context)
{
    return new WorkspacesAndTraysTab(context.store, context.raiseMainWindow);
}

QWidget* buildSignaturesTab(SettingsContext& context)
{
    return new SignaturesSettingsView(context.store, context.confirmations, context.fileDialogs);
}

QWidget* buildRulesTab(SettingsContext& context)
{
    return new RoutingRulesTab(context.store);
}

QWidget* buildReadingTab(SettingsContext& context)
{
    return new ReadingSettingsTab(context);
}

struct SettingsTab {
    // In English; also the name of the tab's page.
    const char* title;
    QString symbolName;
    QWidget* (*build)(SettingsContext&);
    // A form of fixed rows, the window opens tall enough to show whole; the other tabs hold lists,
    // which scroll at any height.
    bool sizesWindow = false;
};

// In the window's order.
const SettingsTab settingsTabs[] = {
    { QT_TRANSLATE_NOOP("kaplo::SettingsWindow", "Accounts"), QStringLiteral("at"), buildAccountsTab },
    { QT_TRANSLATE_NOOP("kaplo::SettingsWindow", "Desks & Team"), QStringLiteral("desktopcomputer"),
        buildDesksAndTeamTab },
    { QT_TRANSLATE_NOOP("kaplo::SettingsWindow", "Workspaces & Trays"), QStringLiteral("square.grid.2x2"),
        buildWorkspacesAndTraysTab },
    { QT_TRANSLATE_NOOP("kaplo::SettingsWindow", "Signatures"), QStringLiteral("signature"),
        buildSignaturesTab },
    { QT_TRANSLATE_NOOP("kaplo::SettingsWindow", "Rules"), QStringLiteral("arrow.triangle.branch"),
        buildRulesTab },
    { QT_TRANSLATE_NOOP("kaplo::SettingsWindow", "Reading & Alerts"), QStringLiteral("bell.badge"),
        buildReadingTab, true },
};

}  // namespace

SettingsWindow::SettingsWindow(MailStore* store, SettingsServices services, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_fileDialogs(
          services.fileDialogs ? std::move(services.fileDialogs) : std::make_shared<DesktopFileDialogs>())
    , m_confirmations(services.confirmations ? std::move(services.confirmations)
                                             : std::make_shared<DesktopConfirmations>())
{
    setWindowTitle(tr("Settings"));
    setObjectName(QStringLiteral("SettingsWindow"));
    // A window of its own to a screen reader, named by its title, not a filler.
    setAccessibleRole(*this, QAccessible::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* close = new QShortcut(QKeySequence::Close, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    if (!store) {
        setFixedSize(contentSize);
        return;
    }
    m_context = std::make_unique<SettingsContext>(SettingsContext {
        *store, *m_fileDialogs, *m_confirmations, [this, raise = std::move(services.raiseMainWindow)] {
            comeBackAfterTheSheet();
            if (raise)
                raise();
        } });
    buildTabs();
    layout->addWidget(m_tabs);
    fitTallestForm();
    // The signature studio's preview is a web view, made when the tab and a signature first show.
    readyWindowForWebViews(*this);
}

void SettingsWindow::fitTallestForm()
{
    int height = contentSize.height();
    for (int index = 0; index < m_tabs->count(); ++index) {
        if (!settingsTabs[index].sizesWindow)
            continue;
        buildTab(index);
        height = std::max(
            height, m_tabs->tabBar()->sizeHint().height() + unscrolledHeight(*m_tabs->widget(index)));
    }
    if (const QScreen* shownOn = screen())
        height = std::min(height, shownOn->availableGeometry().height() - screenMargin);
    resize(std::max(contentSize.width(), m_tabs->minimumWidth()), std::max(height, smallestSize.height()));
}

void SettingsWindow::comeBackAfterTheSheet()
{
    // The main window came to the front to present a sheet for these settings: once that sheet has
    // closed, the settings window the user was working in comes back to the front.
    disconnect(m_sheetWatch);
    m_sheetWatch = connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        // A sheet of another window (the main window's), not a dialog of the settings' own.
        auto* sheet = qobject_cast<QDialog*>(QApplication::activeWindow());
        if (!sheet || !sheet->parentWidget() || sheet->parentWidget()->window() == window())
            return;
        disconnect(m_sheetWatch);
        connect(sheet, &QDialog::finished, this, [this] {
            raise();
            activateWindow();
        });
    });
}

SettingsWindow::~SettingsWindow()
{
    // The tabs go before the context they refer to.
    delete m_tabs;
}

void SettingsWindow::buildTabs()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SettingsTabs"));
    m_tabs->setAccessibleName(tr("Settings"));
    m_tabs->setDocumentMode(true);
    for (const SettingsTab& tab : settingsTabs) {
        auto* page = new QWidget(m_tabs);
        page->setObjectName(QString::fromUtf8(tab.title));
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        m_tabs->addTab(page, symbolIcon(tab.symbolName, Theme::secondary()), uiText(tr(tab.title)));
    }
    // Every tab's title stays in sight, however long the language makes them.
    m_tabs->setMinimumSize(smallestSize.expandedTo(QSize(m_tabs->tabBar()->sizeHint().width(), 0)));
    // A tab is built when first shown, so that the window opens as fast with many accounts, rules and
    // signatures as with none; once built it keeps its state while the window lives.
    connect(m_tabs, &QTabWidget::currentChanged, this, &SettingsWindow::buildTab);
    buildTab(m_tabs->currentIndex());
}

void SettingsWindow::buildTab(int index)
{
    QWidget* page = m_tabs->widget(index);
    if (!page || !page->layout()->isEmpty())
        return;
    QWidget* content = settingsTabs[index].build(*m_context);
    page->layout()->addWidget(content);
}

}  // namespace kaplo
