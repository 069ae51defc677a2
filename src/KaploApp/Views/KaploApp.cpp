#include "Views/KaploApp.h"

#include "IMAP/IMAPSyncService.h"
#include "Models/MailError.h"
#include "State/UpdateChecker.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "Views/KaploMenuCommands.h"
#include "Views/MainMailWindow.h"
#include "Views/SettingsView.h"
#include "Views/StartupErrorView.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeySequence>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <exception>

namespace kaplo {

namespace {

const QString keychainService = QStringLiteral("com.fennowick.mail.imap");

}  // namespace

KaploApp::KaploApp(KaploAppSetup setup, QObject* parent)
    : QObject(parent)
{
    // Closing the window leaves the process and its state running; only Quit ends it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    assemble(std::move(setup));
    if (m_store)
        buildMainWindow();
    else
        buildStartupErrorWindow();
}

KaploApp::~KaploApp()
{
    delete m_settingsWindow;
}

void KaploApp::assemble(KaploAppSetup setup)
{
    const QString path
        = setup.databasePath.isEmpty() ? MailDatabase::defaultDatabasePath() : setup.databasePath;
    try {
        m_database = std::make_shared<MailDatabase>(path);
    } catch (const MailError& error) {
        m_startupError = error.userMessage();
        return;
    } catch (const std::exception& error) {
        // The cache's folder could not be made.
        m_startupError = QString::fromLocal8Bit(error.what());
        return;
    }
    m_secrets = setup.secretStore ? setup.secretStore(keychainService)
                                  : std::make_shared<KeychainSecretStore>(keychainService);
    m_syncService = std::make_unique<IMAPSyncService>(m_database, m_secrets);
    MailStoreEnvironment environment = setup.environment ? setup.environment() : MailStoreEnvironment {};
    environment.openURL = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    environment.raiseWindow = [this] { showWindow(); };
    m_store = std::make_unique<MailStore>(*m_syncService, std::move(environment));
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
    application.quit = [] { QCoreApplication::quit(); };
    application.showAbout = [this] { showAbout(); };
    application.checkForUpdates = [] { UpdateChecker::shared().checkForUpdates(true); };
    new KaploMenuCommands(*m_store, *m_window->menuBar(), std::move(application));
}

void KaploApp::buildStartupErrorWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(QStringLiteral("Fennowick"));
    auto* view = new StartupErrorView(m_startupError, window.get());
    connect(view, &StartupErrorView::quitRequested, qApp, &QCoreApplication::quit);
    window->setCentralWidget(view);
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_window = std::move(window);
    // Without the state there are no commands of the program's own: Quit and About only.
    QMenuBar& menuBar = *m_window->menuBar();
    menuBar.addMenu(QStringLiteral("&File"))
        ->addAction(QStringLiteral("Quit"), qApp, &QCoreApplication::quit)
        ->setShortcut(commandKeys::quit);
    menuBar.addMenu(QStringLiteral("&Help"))
        ->addAction(QStringLiteral("About Fennowick"), this, &KaploApp::showAbout);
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
    showWindow();
    if (!m_store)
        return;
    for (const QUrl& link : links)
        m_store->handleIncomingURL(link);
}

void KaploApp::openSettings()
{
    if (!m_settingsWindow) {
        SettingsServices services;
        services.raiseMainWindow = [this] { showWindow(); };
        m_settingsWindow = new SettingsWindow(m_store.get(), std::move(services));
    }
    m_settingsWindow->show();
    m_settingsWindow->raise();
    m_settingsWindow->activateWindow();
}

void KaploApp::showAbout()
{
    QMessageBox::about(&window(), QStringLiteral("About Fennowick"),
        QStringLiteral("Fennowick %1\nMail on a paper desk: Reception, trays and the Filing Cabinet.")
            .arg(QCoreApplication::applicationVersion()));
}

}  // namespace kaplo
