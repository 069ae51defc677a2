#include "Views/Shell/MainWindowToolbar.h"

#include "Views/Look/ButtonStyles.h"
#include "Views/Look/SymbolImages.h"
#include "Views/Look/Theme.h"
#include "Views/Shell/KaploMenuCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace kaplo {

namespace {

QIcon toolbarIcon(const QString& symbol)
{
    return symbolIcon(symbol, Theme::primary());
}

// Sets the title, symbol and tooltip of one button of a pair.
void showVariant(QAction& action, const QString& title, const QString& symbol, const QString& help)
{
    action.setText(title);
    action.setIcon(toolbarIcon(symbol));
    action.setToolTip(help);
}

}  // namespace

void fillDraftsMenu(QMenu& menu, MailStore& store)
{
    const QList<ComposeDraft>& drafts = store.composeDrafts();
    if (drafts.isEmpty())
        menu.addAction(QCoreApplication::translate("kaplo::MainWindowToolbar", "No Drafts"))
            ->setEnabled(false);
    for (const ComposeDraft& draft : drafts) {
        const QString subject = draft.subject.trimmed();
        QAction* entry = menu.addAction(toolbarIcon(QStringLiteral("doc.text")),
            literalTitle(subject.isEmpty()
                    ? QCoreApplication::translate("kaplo::MainWindowToolbar", "Untitled Draft")
                    : subject));
        QObject::connect(entry, &QAction::triggered, &store,
            [&store, draft] { store.setComposerContext(MailStore::ComposerContext::resumeDraft(draft)); });
    }
}

MainWindowToolbar::MainWindowToolbar(MailStore& store, QToolBar& toolbar)
    : QObject(&toolbar)
    , m_store(store)
    , m_toolbar(toolbar)
{
    m_sync = addButton(tr("Sync"), QStringLiteral("arrow.clockwise"),
        helpWithShortcut(tr("Check for New Mail"), commandKeys::syncAllAccounts));
    connect(m_sync, &QAction::triggered, this, [this] { m_store.syncAllAccounts(); });
    m_compose = addButton(tr("Compose"), QStringLiteral("square.and.pencil"),
        helpWithShortcut(tr("New Message"), commandKeys::newMessage));
    connect(m_compose, &QAction::triggered, this, [this] { m_store.openNewMessage(); });

    m_drafts = new QToolButton(&m_toolbar);
    m_drafts->setObjectName(QStringLiteral("savedDrafts"));
    m_drafts->setIcon(toolbarIcon(QStringLiteral("doc.text.fill")));
    m_drafts->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_drafts->setToolTip(tr("Resume saved draft"));
    m_drafts->setPopupMode(QToolButton::InstantPopup);
    placeMenuArrowBeside(*m_drafts);
    m_draftsMenu = new QMenu(m_drafts);
    m_drafts->setMenu(m_draftsMenu);
    m_draftsAction = m_toolbar.addWidget(m_drafts);

    auto* spacer = new QWidget(&m_toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolbar.addWidget(spacer);

    m_reply = addButton(tr("Reply"), QStringLiteral("arrowshape.turn.up.left"),
        helpWithShortcut(tr("Reply"), commandKeys::reply));
    connect(m_reply, &QAction::triggered, this, [this] {
        if (m_message)
            m_store.setComposerContext(MailStore::ComposerContext::reply(*m_message));
    });
    m_fileOrRestore = addButton(QString(), QStringLiteral("archivebox"), QString());
    connect(m_fileOrRestore, &QAction::triggered, this, [this] {
        if (!m_message)
            return;
        if (m_message->workflow.environment == CorrespondenceEnvironment::cabinet)
            m_store.restoreFromCabinet(*m_message);
        else
            m_store.fileToCabinet(*m_message);
    });
    m_readMark = addButton(QString(), QStringLiteral("envelope.open"), QString());
    connect(m_readMark, &QAction::triggered, this, [this] {
        if (m_message)
            m_store.setRead(!m_message->isRead, *m_message);
    });
    m_star = addButton(QString(), QStringLiteral("star"), QString());
    connect(m_star, &QAction::triggered, this, [this] {
        if (m_message)
            m_store.toggleFlagged(*m_message);
    });
    m_trash = addButton(tr("Trash"), QStringLiteral("trash"), tr("Move to Trash"));
    connect(m_trash, &QAction::triggered, this, [this] {
        if (!m_message)
            return;
        if (m_store.isInTrash(*m_message))
            m_store.restoreFromTrash(*m_message);
        else
            m_store.moveToTrash(*m_message);
    });
    m_endDay = addButton(tr("End Day"), QStringLiteral("moon.stars"), tr("End Day Review"));
    connect(m_endDay, &QAction::triggered, this, [this] { m_store.setShowEndDaySheet(true); });
    m_addAccount = addButton(tr("Add Account"), QStringLiteral("plus"),
        helpWithShortcut(tr("Add Mail Account"), commandKeys::addMailAccount));
    connect(m_addAccount, &QAction::triggered, this, [this] { m_store.setShowAddAccountSheet(true); });

    connect(&m_store, &MailStore::accountsChanged, this, &MainWindowToolbar::showAccounts);
    connect(&m_store, &MailStore::composeDraftsChanged, this, &MainWindowToolbar::showDrafts);
    connect(&m_store, &MailStore::selectedMessageDetailChanged, this, &MainWindowToolbar::showMessage);
    showAccounts();
    showDrafts();
    showMessage();
}

QAction* MainWindowToolbar::addButton(const QString& title, const QString& symbol, const QString& help)
{
    QAction* action = m_toolbar.addAction(toolbarIcon(symbol), title);
    action->setToolTip(help);
    return action;
}

void MainWindowToolbar::showAccounts()
{
    const bool hasAccount = !m_store.accounts().isEmpty();
    m_sync->setEnabled(hasAccount);
    m_compose->setEnabled(hasAccount);
}

void MainWindowToolbar::showDrafts()
{
    const QList<ComposeDraft>& drafts = m_store.composeDrafts();
    m_drafts->setText(QString::number(drafts.size()));
    m_drafts->setAccessibleName(tr("Saved drafts: %1").arg(drafts.size()));
    m_draftsMenu->clear();
    fillDraftsMenu(*m_draftsMenu, m_store);
    m_draftsAction->setVisible(!drafts.isEmpty());
}

void MainWindowToolbar::showMessage()
{
    m_message = m_store.selectedMessageDetail();
    for (QAction* action : { m_reply, m_fileOrRestore, m_readMark, m_star, m_trash })
        action->setVisible(m_message.has_value());
    if (!m_message)
        return;
    if (m_message->workflow.environment == CorrespondenceEnvironment::cabinet)
        showVariant(*m_fileOrRestore, tr("Restore to Desk"), QStringLiteral("tray.and.arrow.up"),
            tr("Restore to Desk"));
    else
        showVariant(*m_fileOrRestore, tr("File to Cabinet"), QStringLiteral("archivebox"),
            helpWithShortcut(tr("File to Cabinet"), commandKeys::fileToCabinet));
    if (m_store.isInTrash(*m_message))
        showVariant(*m_trash, tr("Restore"), QStringLiteral("tray.and.arrow.up"), tr("Restore"));
    else
        showVariant(*m_trash, tr("Trash"), QStringLiteral("trash"), tr("Move to Trash"));
    if (m_message->isRead)
        showVariant(*m_readMark, tr("Mark as Unread"), QStringLiteral("envelope.badge"),
            helpWithShortcut(tr("Mark as Unread"), commandKeys::toggleRead));
    else
        showVariant(*m_readMark, tr("Mark as Read"), QStringLiteral("envelope.open"),
            helpWithShortcut(tr("Mark as Read"), commandKeys::toggleRead));
    if (m_message->isFlagged)
        showVariant(*m_star, tr("Remove Star"), QStringLiteral("star.fill"),
            helpWithShortcut(tr("Remove Star"), commandKeys::toggleStar));
    else
        showVariant(*m_star, tr("Star"), QStringLiteral("star"),
            helpWithShortcut(tr("Star"), commandKeys::toggleStar));
    // The buttons that name the message's state keep one width, so a click does not move the next
    // button's target. Measured once shown, in the style and font the window gives them.
    const std::pair<QAction*, QStringList> toggling[] = {
        { m_fileOrRestore, { tr("File to Cabinet"), tr("Restore to Desk") } },
        { m_readMark, { tr("Mark as Read"), tr("Mark as Unread") } },
        { m_star, { tr("Star"), tr("Remove Star") } },
        { m_trash, { tr("Trash"), tr("Restore") } },
    };
    for (const auto& [action, titles] : toggling) {
        if (auto* button = qobject_cast<QAbstractButton*>(m_toolbar.widgetForAction(action)))
            reserveWidestText(*button, titles);
    }
}

}  // namespace kaplo
