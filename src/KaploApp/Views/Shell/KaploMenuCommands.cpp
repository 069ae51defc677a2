#include "Views/Shell/KaploMenuCommands.h"

#include "Views/Reader/MailViewServices.h"
#include "Views/Reader/MessageFileSaving.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace kaplo {

namespace {

// The Navigate menu lists the first nine desks, one per digit.
constexpr int maximumDeskEntries = 9;

}  // namespace

QString helpWithShortcut(const QString& help, const QKeySequence& keys)
{
    return QStringLiteral("%1 (%2)").arg(help, keys.toString(QKeySequence::NativeText));
}

QString literalTitle(const QString& title)
{
    QString literal = title;
    return literal.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QKeySequence commandKeys::switchToDesk(int position)
{
    return QKeySequence(Qt::ALT | (Qt::Key_0 + position));
}

std::optional<QDateTime> tomorrowAtTheSameTime(const QDateTime& now)
{
    const QDateTime tomorrow = now.addDays(1);
    if (!tomorrow.isValid())
        return std::nullopt;
    return tomorrow.toUTC();
}

KaploMenuCommands::KaploMenuCommands(
    MailStore& store, QMenuBar& menuBar, ApplicationCommands application, std::function<QDateTime()> now)
    : QObject(&menuBar)
    , m_store(store)
    , m_application(std::move(application))
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTime(); })
    , m_file(menuBar.addMenu(tr("&File")))
    , m_navigate(menuBar.addMenu(tr("&Navigate")))
    , m_message(menuBar.addMenu(tr("&Message")))
    , m_help(menuBar.addMenu(tr("&Help")))
{
    buildFileMenu();
    buildNavigateMenu();
    buildMessageMenu();
    buildHelpMenu();
    connect(&m_store, &MailStore::accountsChanged, this, &KaploMenuCommands::showAccounts);
    connect(&m_store, &MailStore::desksChanged, this, &KaploMenuCommands::showDesks);
    connect(&m_store, &MailStore::selectedMessageDetailChanged, this, &KaploMenuCommands::showMessage);
    connect(&m_store, &MailStore::undoStackChanged, this, &KaploMenuCommands::showMessage);
    showAccounts();
    showDesks();
    showMessage();
}

void KaploMenuCommands::buildFileMenu()
{
    m_newMessage = m_file->addAction(tr("New Message…"), this, [this] { m_store.openNewMessage(); });
    m_newMessage->setShortcut(commandKeys::newMessage);
    m_file->addSeparator();
    m_file->addAction(tr("Welcome && Team Setup…"), this, [this] { m_store.setShowWelcomeSheet(true); });
    m_file->addAction(tr("Add Mail Account…"), this, [this] { m_store.setShowAddAccountSheet(true); })
        ->setShortcut(commandKeys::addMailAccount);
    m_file->addAction(tr("New Desk…"), this, [this] { m_store.setShowAddDeskSheet(true); });
    m_file->addAction(tr("Add Custom Tray…"), this, [this] { m_store.setShowAddTraySheet(true); });
    m_file->addSeparator();
    m_syncAll = m_file->addAction(tr("Sync All Accounts"), this, [this] { m_store.syncAllAccounts(); });
    m_syncAll->setShortcut(commandKeys::syncAllAccounts);
    m_file->addSeparator();
    m_file->addAction(tr("Settings…"), this, [this] { m_application.openSettings(); })
        ->setShortcut(commandKeys::settings);
    m_file->addSeparator();
    m_file->addAction(tr("Quit"), this, [this] { m_application.quit(); })->setShortcut(commandKeys::quit);
}

void KaploMenuCommands::buildNavigateMenu()
{
    const auto navigateTo = [this](const SidebarDestination& destination) {
        return [this, destination] { m_store.navigate(destination); };
    };
    m_navigate->addAction(tr("Reception"), this, navigateTo(SidebarDestination::reception()))
        ->setShortcut(commandKeys::reception);
    m_navigate->addAction(tr("My Desk Overview"), this, navigateTo(SidebarDestination::myDeskOverview()))
        ->setShortcut(commandKeys::myDeskOverview);
    m_navigate->addAction(tr("Filing Cabinet"), this, navigateTo(SidebarDestination::filingCabinet()))
        ->setShortcut(commandKeys::filingCabinet);
    m_endDaySeparator = m_navigate->addSeparator();
    m_navigate->addAction(tr("End Day Review…"), this, [this] { m_store.setShowEndDaySheet(true); })
        ->setShortcut(commandKeys::endDayReview);
}

void KaploMenuCommands::buildMessageMenu()
{
    addMessageEntry(tr("Reply"), commandKeys::reply, [this](const EmailMessage& message) {
        m_store.setComposerContext(MailStore::ComposerContext::reply(message));
    });
    addMessageEntry(tr("Reply All"), commandKeys::replyAll, [this](const EmailMessage& message) {
        m_store.setComposerContext(MailStore::ComposerContext::replyAll(message));
    });
    addMessageEntry(tr("Forward"), commandKeys::forward, [this](const EmailMessage& message) {
        m_store.setComposerContext(MailStore::ComposerContext::forward(message));
    });
    m_message->addSeparator();
    addMessageEntry(tr("Action Required"), {},
        [this](const EmailMessage& message) { m_store.setStatus(WorkflowStatus::actionRequired, message); });
    addMessageEntry(tr("Waiting On"), {},
        [this](const EmailMessage& message) { m_store.setStatus(WorkflowStatus::waitingOn, message); });
    addMessageEntry(tr("Defer until Tomorrow"), {}, [this](const EmailMessage& message) {
        // The reminder is taken when the entry is chosen.
        m_store.setStatus(WorkflowStatus::deferred, message, tomorrowAtTheSameTime(m_now()));
    });
    m_message->addSeparator();
    m_fileToCabinet = addMessageEntry(tr("File to Cabinet"), commandKeys::fileToCabinet,
        [this](const EmailMessage& message) { m_store.fileToCabinet(message); });
    m_returnToReception = addMessageEntry(tr("Return to Reception"), {},
        [this](const EmailMessage& message) { m_store.returnToReception(message); });
    m_undoLastMove
        = m_message->addAction(tr("Undo Last Move"), this, [this] { m_store.undoLastWorkflowChange(); });
    m_undoLastMove->setShortcuts({ commandKeys::undoLastMove, commandKeys::undoLastMoveAlternative });
    m_readMark = addMessageEntry(tr("Mark as Read"), commandKeys::toggleRead,
        [this](const EmailMessage& message) { m_store.toggleRead(message); });
    m_star = addMessageEntry(tr("Star Message"), commandKeys::toggleStar,
        [this](const EmailMessage& message) { m_store.toggleFlagged(message); });
    QAction* trash = addMessageEntry(tr("Move to Trash"), commandKeys::moveToTrash,
        [this](const EmailMessage& message) { m_store.moveToTrash(message); });
    // A focused text field keeps both keys: it claims them before the window's shortcuts.
    trash->setShortcuts({ commandKeys::moveToTrash, commandKeys::moveToTrashAlternative });
    qApp->installEventFilter(this);
    m_message->addSeparator();
    addMessageEntry(tr("View Message Headers"), commandKeys::viewHeaders,
        [this](const EmailMessage&) { m_store.setShowRawSourceSheet(true); });
    m_message->addSeparator();
    addMessageEntry(
        tr("Print Message…"), commandKeys::print, [this](const EmailMessage&) { m_store.triggerPrint(); });
    addMessageEntry(tr("Save as PDF…"), commandKeys::saveAsPDF,
        [this](const EmailMessage&) { m_store.triggerPDFExport(); });
    addMessageEntry(tr("Save As…"), {}, [this](const EmailMessage& message) {
        saveMessageAsFile(m_store, message, std::make_shared<SystemDialogService>(),
            static_cast<QWidget*>(parent())->window());
    });
}

void KaploMenuCommands::buildHelpMenu()
{
    m_help->addAction(tr("Check for Updates…"), this, [this] { m_application.checkForUpdates(); });
    m_help->addAction(tr("About Fennowick"), this, [this] { m_application.showAbout(); });
}

// A text field does not claim Ctrl+Backspace (delete the word before the cursor) before the
// window's shortcuts see it: the editing keys that are also the trash's keys are claimed for any
// focused widget that takes typed text, so that they edit it.
bool KaploMenuCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        if (widget && widget->hasFocus() && widget->testAttribute(Qt::WA_InputMethodEnabled)
            && (pressed == commandKeys::moveToTrash || pressed == commandKeys::moveToTrashAlternative))
            key->accept();
    }
    return QObject::eventFilter(watched, event);
}

QAction* KaploMenuCommands::addMessageEntry(
    const QString& title, const QKeySequence& keys, std::function<void(const EmailMessage&)> act)
{
    QAction* entry = m_message->addAction(title, this, [this, act = std::move(act)] {
        // A copy: a selection that changes while the operation runs does not redirect it.
        if (const std::optional<EmailMessage> message = m_store.selectedMessageDetail())
            act(*message);
    });
    entry->setShortcut(keys);
    m_messageEntries.append(entry);
    return entry;
}

void KaploMenuCommands::showAccounts()
{
    const bool hasAccount = !m_store.accounts().isEmpty();
    m_newMessage->setEnabled(hasAccount);
    m_syncAll->setEnabled(hasAccount);
}

void KaploMenuCommands::showDesks()
{
    qDeleteAll(m_deskEntries);
    m_deskEntries.clear();
    const QList<Desk>& desks = m_store.desks();
    if (desks.size() < 2)
        return;
    m_deskEntries.append(m_navigate->insertSeparator(m_endDaySeparator));
    for (int position = 1; position <= std::min<int>(desks.size(), maximumDeskEntries); ++position) {
        const Desk& desk = desks[position - 1];
        auto* entry = new QAction(literalTitle(tr("Switch to %1").arg(desk.name)), m_navigate);
        entry->setShortcut(commandKeys::switchToDesk(position));
        connect(entry, &QAction::triggered, this, [this, id = desk.id] { m_store.switchDesk(id); });
        m_navigate->insertAction(m_endDaySeparator, entry);
        m_deskEntries.append(entry);
    }
}

void KaploMenuCommands::showMessage()
{
    const std::optional<EmailMessage>& message = m_store.selectedMessageDetail();
    for (QAction* entry : std::as_const(m_messageEntries))
        entry->setEnabled(message.has_value());
    if (message) {
        m_fileToCabinet->setEnabled(message->workflow.environment != CorrespondenceEnvironment::cabinet);
        m_returnToReception->setEnabled(
            message->workflow.environment != CorrespondenceEnvironment::reception);
    }
    m_undoLastMove->setEnabled(!m_store.undoStack().isEmpty());
    m_readMark->setText(message && message->isRead ? tr("Mark as Unread") : tr("Mark as Read"));
    m_star->setText(message && message->isFlagged ? tr("Remove Star") : tr("Star Message"));
}

}  // namespace kaplo
