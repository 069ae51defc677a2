#include "Views/Shell/KaploApp.h"

#include "IMAP/IMAPSyncService.h"
#include "Models/Logging.h"
#include "Models/MailError.h"
#include "State/Preferences.h"
#include "State/UpdateChecker.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "Views/Composer/ComposeModel.h"
#include "Views/Composer/ComposeView.h"
#include "Views/Composer/ComposerWindows.h"
#include "Views/Look/BundleAssets.h"
#include "Views/Look/DesktopColorScheme.h"
#include "Views/Reader/AttachmentFiles.h"
#include "Views/Reader/MailViewServices.h"
#include "Views/Reader/MessageFileWindow.h"
#include "Views/Settings/SettingsView.h"
#include "Views/Shell/CacheOpening.h"
#include "Views/Shell/KaploMenuCommands.h"
#include "Views/Shell/MainMailWindow.h"
#include "Views/Shell/StartupErrorView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeySequence>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <exception>

namespace kaplo {

namespace {

const QString keychainService = QStringLiteral("com.fennowick.mail.imap");
const QString mailtoScheme = QStringLiteral("mailto");
// An open that takes longer than this with a long piece of work under way shows how that goes.
constexpr std::chrono::milliseconds cacheProgressShownAfter { 400 };

}  // namespace

KaploApp::KaploApp(KaploAppSetup setup, QObject* parent)
    : QObject(parent)
{
    // Quitting waits for work Qt does not know of, so the application decides when its last window
    // has closed.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setWindowIcon(applicationIcon());
    new DesktopColorScheme(QString::fromLatin1(PortalSetting::portalService),
        QString::fromLatin1(PortalSetting::portalPath), this);
    m_quit = setup.quit ? std::move(setup.quit) : [] { QCoreApplication::quit(); };
    assemble(std::move(setup));
    if (m_store) {
        buildMainWindow();
        QDesktopServices::setUrlHandler(mailtoScheme, this, "openMailtoLink");
        connect(m_store.get(), &MailStore::workBeforeQuitChanged, this, &KaploApp::continueQuit);
    } else {
        buildStartupErrorWindow();
    }
    m_window->installEventFilter(this);
}

KaploApp::~KaploApp()
{
    if (m_store)
        QDesktopServices::unsetUrlHandler(mailtoScheme);
    if (m_settingsWindow)
        m_settingsWindow->disconnect(this);
    delete m_settingsWindow;
    // Their mail views go before the web engine does, at the application's end.
    qDeleteAll(m_messageFileWindows);
}

void KaploApp::assemble(KaploAppSetup setup)
{
    const QString path
        = setup.databasePath.isEmpty() ? MailDatabase::defaultDatabasePath() : setup.databasePath;
    MailStoreEnvironment environment = setup.environment ? setup.environment() : MailStoreEnvironment {};
    MailDatabaseOptions cacheOptions;
    // Onboarding is done once a cache was in use: without one now, its contents were lost.
    cacheOptions.setUpBefore
        = Preferences::read(environment.settings ? *environment.settings : *userSettings())
              .hasCompletedOnboarding;
    m_startupError = std::move(setup.startupError);
    try {
        if (!m_startupError) {
            CacheProgressWindow progressWindow;
            m_database
                = openCacheShowingProgress(path, cacheOptions, progressWindow, cacheProgressShownAfter);
        }
    } catch (const MailError& error) {
        m_startupError = error.userMessage();
    } catch (const std::exception& error) {
        // The cache's folder could not be made.
        m_startupError = QString::fromLocal8Bit(error.what());
    }
    if (m_startupError) {
        qCCritical(logViews).noquote() << "Fennowick starts without its mail cache:" << *m_startupError;
        return;
    }
    m_secrets = setup.secretStore ? setup.secretStore(keychainService)
                                  : std::make_shared<KeychainSecretStore>(keychainService);
    m_syncService = std::make_unique<IMAPSyncService>(m_database, m_secrets);
    environment.openURL = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    environment.raiseWindow = [this] { showWindow(); };
    m_store = std::make_unique<MailStore>(*m_syncService, std::move(environment));
    if (const std::optional<CacheRebuild>& rebuild = m_database->rebuild())
        m_store->setBannerError(rebuild->userMessage());
}

QMainWindow& KaploApp::window() const
{
    return *m_window;
}

MainMailWindow* KaploApp::mainWindow() const
{
    return qobject_cast<MainMailWindow*>(m_window.get());
}

void KaploApp::buildMainWindow()
{
    auto window = std::make_unique<MainMailWindow>(*m_store);
    connect(window.get(), &MainMailWindow::settingsRequested, this, &KaploApp::openSettings);
    connect(window.get(), &MainMailWindow::firstViewLoaded, this,
        [this] { QTimer::singleShot(0, this, &KaploApp::firstFrameReady); });
    m_window = std::move(window);
    ApplicationCommands application;
    application.openSettings = [this] { openSettings(); };
    application.quit = [this] { requestQuit(); };
    application.showAbout = [this] { showAbout(); };
    application.checkForUpdates = [] { UpdateChecker::shared().checkForUpdates(true); };
    new KaploMenuCommands(*m_store, *m_window->menuBar(), std::move(application));
}

void KaploApp::buildStartupErrorWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(tr("Fennowick"));
    auto* view = new StartupErrorView(m_startupError, window.get());
    connect(view, &StartupErrorView::quitRequested, qApp, &QCoreApplication::quit);
    window->setCentralWidget(view);
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_window = std::move(window);
    // Without the state there are no commands of the program's own: Quit and About only.
    QMenuBar& menuBar = *m_window->menuBar();
    menuBar.addMenu(tr("&File"))
        ->addAction(tr("Quit"), qApp, &QCoreApplication::quit)
        ->setShortcut(commandKeys::quit);
    menuBar.addMenu(tr("&Help"))->addAction(tr("About Fennowick"), this, &KaploApp::showAbout);
}

void KaploApp::showWindow()
{
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    if (!m_store && !m_shownOnce)
        QTimer::singleShot(0, this, &KaploApp::firstFrameReady);
    m_shownOnce = true;
}

void KaploApp::activate(const QList<QUrl>& links)
{
    QList<QUrl> storeLinks;
    QStringList messageFiles;
    for (const QUrl& link : links)
        (link.isLocalFile() ? messageFiles.append(link.toLocalFile()) : storeLinks.append(link));
    // A launch that only opens message files leaves the main window where it is; its first one still
    // shows it, so that the program runs as it always does.
    if (!storeLinks.isEmpty() || messageFiles.isEmpty() || !m_shownOnce)
        showWindow();
    for (const QString& path : messageFiles)
        MessageFileWindow::open(path,
            AttachmentServices { std::make_shared<DesktopUrlOpener>(),
                std::make_shared<SystemDialogService>(), &AttachmentFiles::shared() });
    if (!m_store)
        return;
    for (const QUrl& link : storeLinks)
        m_store->handleIncomingURL(link);
}

void KaploApp::openMailtoLink(const QUrl& link)
{
    showWindow();
    m_store->openMailtoLink(link);
}

void KaploApp::openSettings()
{
    if (!m_settingsWindow) {
        SettingsServices services;
        services.raiseMainWindow = [this] { showWindow(); };
        m_settingsWindow = new SettingsWindow(m_store.get(), std::move(services));
        // The settings window closed last: the program quits as the main window's closing would.
        connect(m_settingsWindow, &QObject::destroyed, this, [this] {
            if (!m_window->isVisible())
                requestQuit();
        });
    }
    m_settingsWindow->show();
    m_settingsWindow->raise();
    m_settingsWindow->activateWindow();
}

bool KaploApp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window.get() || event->type() != QEvent::Close)
        return QObject::eventFilter(watched, event);
    if (m_settingsWindow && m_settingsWindow->isVisible())
        return false;
    requestQuit();
    if (isSendingMail() || m_openMessagesQuestion) {
        event->ignore();
        return true;
    }
    return false;
}

void KaploApp::requestQuit()
{
    if (askAboutOpenMessages())
        return;
    m_quitRequested = true;
    continueQuit();
}

bool KaploApp::askAboutOpenMessages()
{
    MainMailWindow* window = mainWindow();
    // A composer whose message is being sent holds nothing left to keep: the quit waits for the send.
    const QList<ComposeView*> composers = window ? window->composers().windows() : QList<ComposeView*>();
    const auto open = std::count_if(composers.cbegin(), composers.cend(),
        [](const ComposeView* composer) { return !composer->model().isSending(); });
    if (open == 0)
        return false;
    // Closed while the settings were open, it comes back: after Cancel the user has it to quit from.
    if (!window->isVisible())
        showWindow();
    if (m_openMessagesQuestion) {
        m_openMessagesQuestion->raise();
        m_openMessagesQuestion->activateWindow();
        return true;
    }
    auto* question = new QMessageBox(QMessageBox::Question, tr("Quit Fennowick"),
        //: the English singular reads "Quit while a message is open?"
        tr("Quit while %n message(s) are open?", nullptr, open), QMessageBox::NoButton, window);
    question->setObjectName(QStringLiteral("openMessagesQuestion"));
    question->setInformativeText(tr("What you have written is kept in Drafts, where you can open it again."));
    QPushButton* quit = question->addButton(tr("Keep Drafts and Quit"), QMessageBox::AcceptRole);
    question->setDefaultButton(quit);
    question->addButton(QMessageBox::Cancel);
    question->setAttribute(Qt::WA_DeleteOnClose);
    // Answering closes the compose windows: none may change meanwhile.
    question->setWindowModality(Qt::ApplicationModal);
    connect(question, &QDialog::finished, this, [this, question, quit] {
        if (question->clickedButton() != quit)
            return;
        if (MainMailWindow* main = mainWindow())
            main->composers().closeAll();
        m_quitRequested = true;
        continueQuit();
    });
    m_openMessagesQuestion = question;
    question->open();
    return true;
}

void KaploApp::continueQuit()
{
    if (!m_quitRequested)
        return;
    if (isSendingMail()) {
        showQuitNotice();
        return;
    }
    delete m_quitNotice;
    if (m_settingsWindow)
        m_settingsWindow->hide();
    m_window->hide();
    if (m_store && m_store->isFlushingOutbox())
        return;
    m_quitRequested = false;
    qCInfo(logViews) << "Quitting";
    m_quit();
}

bool KaploApp::isSendingMail() const
{
    return m_store && m_store->isSendingMail();
}

void KaploApp::showQuitNotice()
{
    if (m_quitNotice)
        return;
    auto* notice = new QProgressDialog(
        tr("Fennowick quits once the message being sent is on its way."), QString(), 0, 0, m_window.get());
    notice->setObjectName(QStringLiteral("quitNotice"));
    notice->setWindowTitle(tr("Sending"));
    notice->setCancelButton(nullptr);
    notice->setMinimumDuration(0);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->show();
    m_quitNotice = notice;
}

void KaploApp::showAbout()
{
    QMessageBox::about(&window(), tr("About Fennowick"),
        tr("Fennowick %1\nMail on a paper desk: Reception, trays and the Filing Cabinet.")
            .arg(QCoreApplication::applicationVersion()));
}

}  // namespace kaplo
