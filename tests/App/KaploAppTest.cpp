#include "Views/Shell/KaploApp.h"

#include "IMAP/IMAPSyncService.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "Views/Composer/ComposeModel.h"
#include "Views/Composer/ComposeView.h"
#include "Views/Reader/AttachmentChip.h"
#include "Views/Reader/MessageFileWindow.h"
#include "Views/Setup/WelcomeOnboardingSheet.h"
#include "Views/Shell/MainMailWindow.h"
#include "Views/Shell/MainWindowSheets.h"
#include "Views/Shell/SingleInstance.h"
#include "Views/Shell/StartupErrorView.h"
#include "support/CacheFixtures.h"
#include "support/DesktopFakes.h"
#include "support/LoopbackPeer.h"
#include "support/gui/Screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

QStringList menuTitles(const QMenuBar& menuBar)
{
    QStringList titles;
    for (const QAction* action : menuBar.actions())
        titles.append(action->text());
    return titles;
}

QStringList entryTitles(const QMenu& menu)
{
    QStringList titles;
    for (const QAction* action : menu.actions())
        titles.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    return titles;
}

// An application over a cache in a folder of its own, with the keychain, settings and desktop
// replaced, recording which secret stores it asked for.
struct AppUnderTest {
    explicit AppUnderTest(QString databasePath = {})
    {
        KaploAppSetup setup;
        setup.databasePath = databasePath.isEmpty()
            ? folder.filePath(QStringLiteral("Fennowick/fennowick.sqlite"))
            : databasePath;
        setup.secretStore = [this](const QString& service) {
            secretServices.append(service);
            secrets = std::make_shared<InMemorySecretStore>();
            return secrets;
        };
        setup.quit = [this] { ++quits; };
        setup.environment = [this] {
            MailStoreEnvironment environment;
            environment.settings = std::make_unique<QSettings>(
                folder.filePath(QStringLiteral("Fennowick.conf")), QSettings::IniFormat);
            environment.desktop = desktop.manager.get();
            return environment;
        };
        app = std::make_unique<KaploApp>(std::move(setup));
    }

    QTemporaryDir folder;
    test::RecordingDesktop desktop;
    // Shows the window until its first frame, then closes the first-run welcome sheet.
    bool showWithoutWelcome()
    {
        QSignalSpy firstFrame(app.get(), &KaploApp::firstFrameReady);
        app->showWindow();
        if (!firstFrame.wait(10000))
            return false;
        app->store()->setShowWelcomeSheet(false);
        return QTest::qWaitFor([&] { return app->mainWindow()->sheets().currentSheet() == nullptr; }, 5000);
    }

    // An account with its password whose SMTP server is the loopback `port`, the store's only one.
    IMAPAccount sendThrough(quint16 port)
    {
        IMAPAccount account = fixtures::account(QUuid::createUuid());
        account.smtpHost = QStringLiteral("127.0.0.1");
        account.smtpPort = port;
        account.smtpSecurity = IMAPSecurityMode::plaintext;
        secrets->savePassword(QStringLiteral("secret"), account);
        app->store()->setAccounts({ account });
        return account;
    }

    QStringList secretServices;
    std::shared_ptr<InMemorySecretStore> secrets;
    int quits = 0;
    std::unique_ptr<KaploApp> app;
};

// A cache path that is a folder cannot be opened: the window shows the failure alone, with no
// menu of the program's own, and "Quit" ends the process with status 0.
TEST(KaploAppTest, ACacheThatCannotOpenShowsOnlyTheStartupError)
{
    QTemporaryDir folder;
    const QString cachePath = folder.filePath(QStringLiteral("fennowick.sqlite"));
    ASSERT_TRUE(QDir().mkpath(cachePath));
    AppUnderTest subject(cachePath);
    KaploApp& app = *subject.app;

    EXPECT_EQ(app.store(), nullptr);
    EXPECT_EQ(app.mainWindow(), nullptr);
    ASSERT_TRUE(app.startupError().has_value());
    EXPECT_FALSE(app.startupError()->isEmpty());
    EXPECT_TRUE(subject.secretServices.isEmpty());

    app.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.window()));
    auto* view = app.window().findChild<StartupErrorView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->size(), QSize(480, 320));
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("title"))->text(),
        QStringLiteral("Unable to Open Mail Cache"));
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("description"))->text(), *app.startupError());
    EXPECT_TRUE(view->quitButton().isDefault());
    EXPECT_EQ(menuTitles(*app.window().menuBar()),
        QStringList({ QStringLiteral("&File"), QStringLiteral("&Help") }));
    EXPECT_EQ(entryTitles(*app.window().menuBar()->actions().at(0)->menu()),
        QStringList({ QStringLiteral("Quit") }));
    test::saveScreenshot(app.window(), QStringLiteral("startup-error"));

    QTimer::singleShot(
        0, &view->quitButton(), [view] { QTest::mouseClick(&view->quitButton(), Qt::LeftButton); });
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST(KaploAppTest, WithoutAnErrorTextTheViewSaysTheDatabaseFailed)
{
    StartupErrorView view(std::nullopt);
    EXPECT_EQ(view.errorMessage(), QStringLiteral("Failed to initialize local database."));
}

// A good start opens the cache, then builds one keychain store for the mail service, the sync service
// over both and the state object; the window opens at 1260 by 800 and starts the state's start-up
// once, on its first show.
TEST(KaploAppTest, AGoodStartBuildsTheStackAndStartsUpOnce)
{
    AppUnderTest subject;
    KaploApp& app = *subject.app;
    ASSERT_NE(app.store(), nullptr);
    EXPECT_EQ(app.startupError(), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(subject.folder.filePath(QStringLiteral("Fennowick/fennowick.sqlite"))));
    EXPECT_EQ(subject.secretServices, QStringList({ QStringLiteral("com.fennowick.mail.imap") }));
    ASSERT_NE(app.mainWindow(), nullptr);
    EXPECT_EQ(app.window().size(), QSize(1260, 800));
    EXPECT_FALSE(app.mainWindow()->hasStartedBootstrap());

    QSignalSpy started(app.mainWindow(), &MainMailWindow::bootstrapFinished);
    QSignalSpy firstFrame(&app, &KaploApp::firstFrameReady);
    app.showWindow();
    ASSERT_TRUE(firstFrame.wait(10000));
    // A first run: the built-in desk is loaded and the welcome sheet asked for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return started.count() == 1; }, 5000));
    EXPECT_FALSE(app.store()->desks().isEmpty());
    EXPECT_TRUE(app.store()->showWelcomeSheet());
    app.window().close();
    EXPECT_FALSE(app.window().isVisible());
    app.activate({});
    EXPECT_TRUE(app.window().isVisible());
    QTest::qWait(50);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(firstFrame.count(), 1);
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
}

// A new user's first start: the welcome sheet over the window; solo leads on to the account sheet.
TEST(KaploAppTest, AFirstStartWelcomesAndSoloLeadsToTheAccountSheet)
{
    AppUnderTest subject;
    KaploApp& app = *subject.app;
    QSignalSpy firstFrame(&app, &KaploApp::firstFrameReady);
    app.showWindow();
    ASSERT_TRUE(firstFrame.wait(10000));
    const MainWindowSheetsHost& sheets = app.mainWindow()->sheets();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qobject_cast<WelcomeOnboardingDialog*>(sheets.currentSheet()) != nullptr; }, 10000));
    QDialog* welcome = sheets.currentSheet();
    QTest::qWait(50);
    test::saveScreenshot(*welcome, QStringLiteral("first-start-welcome"));
    QPushButton* connect = nullptr;
    for (QPushButton* button : welcome->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Connect Email Account…"))
            connect = button;
    }
    ASSERT_NE(connect, nullptr);
    QTest::mouseClick(connect, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return sheets.currentSheet() != nullptr
                && sheets.currentSheet()->windowTitle() == QStringLiteral("Add Mail Account");
        },
        10000));
    EXPECT_TRUE(app.store()->hasCompletedOnboarding());
    EXPECT_FALSE(app.store()->showWelcomeSheet());
    QTest::qWait(50);
    test::saveScreenshot(*sheets.currentSheet(), QStringLiteral("first-start-account-sheet"));
}

// A desk with mail in every place, as a returning user starts the program over it.
TEST(KaploAppTest, ASeededDeskStartsOnItsOverview)
{
    QTemporaryDir folder;
    const QString cachePath = folder.filePath(QStringLiteral("fennowick.sqlite"));
    {
        MailDatabase database(cachePath);
        const QUuid account = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
        database.saveAccount(fixtures::account(account));
        QList<EmailMessage> messages;
        for (quint32 uid = 1; uid <= 12; ++uid)
            messages.append(fixtures::message(account, QStringLiteral("INBOX"), uid,
                QStringLiteral("Invoice %1 for March").arg(uid), QStringLiteral("billing@example.com"),
                1'700'000'000 + uid * 3600));
        database.upsertMessages(messages, CorrespondenceEnvironment::reception);
    }
    AppUnderTest subject(cachePath);
    KaploApp& app = *subject.app;
    QSignalSpy firstFrame(&app, &KaploApp::firstFrameReady);
    app.showWindow();
    ASSERT_TRUE(firstFrame.wait(10000));
    EXPECT_EQ(app.store()->dashboard().receptionCount, 12);
    EXPECT_EQ(app.window().windowTitle(),
        app.store()->currentDestinationTitle() + QStringLiteral(" \u2014 Fennowick"));
    test::saveScreenshot(app.window(), QStringLiteral("seeded-desk"));
}

// A second launch with an invite link brings the window back and hands the link to the state; a
// link of another scheme changes nothing.
TEST(KaploAppTest, ASecondLaunchRaisesTheWindowAndOpensItsInviteLink)
{
    AppUnderTest subject;
    KaploApp& app = *subject.app;
    const QString socket = subject.folder.filePath(QStringLiteral("fennowick.socket"));
    const QString lock = subject.folder.filePath(QStringLiteral("Fennowick/fennowick.lock"));
    SingleInstance running(socket, lock);
    ASSERT_EQ(running.claim({}), SingleInstance::Role::primary);
    QObject::connect(&running, &SingleInstance::activated, &app, &KaploApp::activate);
    ASSERT_TRUE(subject.showWithoutWelcome());
    app.window().close();

    SingleInstance launch(socket, lock);
    EXPECT_EQ(launch.claim(incomingLinks({ QStringLiteral("https://example.com/join?code=NOPE"),
                  QStringLiteral("FENNOWICK://join?code=%20ab12cd%20") })),
        SingleInstance::Role::forwarded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.window().isVisible(); }, 5000));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return app.store()->pendingInviteCode() == QStringLiteral("AB12CD"); }, 2000));
    EXPECT_TRUE(app.store()->showWelcomeSheet());

    app.store()->setShowWelcomeSheet(false);
    app.activate({ QUrl(QStringLiteral("mailto:someone@example.com?code=XYZ")) });
    EXPECT_EQ(app.store()->pendingInviteCode(), QStringLiteral("AB12CD"));
    EXPECT_FALSE(app.store()->showWelcomeSheet());
}

ComposeView* openComposer(const KaploApp& app)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* composer = qobject_cast<ComposeView*>(window); composer && composer->isVisible())
            return composer;
    const QList<ComposeView*> inside = app.window().findChildren<ComposeView*>();
    for (ComposeView* composer : inside)
        if (composer->isVisible())
            return composer;
    return nullptr;
}

// The desktop starts a second Fennowick for a mail link while one runs: the link reaches the running
// one's composer, filled in, and the second process ends.
TEST(KaploAppTest, ASecondProcessHandsItsMailLinkToTheRunningComposer)
{
    AppUnderTest subject;
    KaploApp& app = *subject.app;
    QTemporaryDir runtime;
    SingleInstance running(runtime.filePath(QStringLiteral("fennowick.socket")));
    ASSERT_EQ(running.claim({}), SingleInstance::Role::primary);
    QObject::connect(&running, &SingleInstance::activated, &app, &KaploApp::activate);
    app.store()->setAccounts({ fixtures::account(QUuid::createUuid()) });

    QProcess launch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    launch.setProcessEnvironment(environment);
    launch.setProcessChannelMode(QProcess::ForwardedChannels);
    launch.start(QStringLiteral(FENNOWICK_APP_PATH),
        { QStringLiteral(
            "mailto:ann@example.com,bo@example.com?cc=cy@example.com&subject=Lunch%3F&body=At%20noon") });
    ASSERT_TRUE(QTest::qWaitFor([&] { return launch.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(launch.exitCode(), 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return openComposer(app) != nullptr; }, 10000));
    const ComposeModel& composer = openComposer(app)->model();
    EXPECT_EQ(composer.toText(), QStringLiteral("ann@example.com, bo@example.com"));
    EXPECT_EQ(composer.ccText(), QStringLiteral("cy@example.com"));
    EXPECT_EQ(composer.subject(), QStringLiteral("Lunch?"));
    EXPECT_EQ(composer.bodyText(), QStringLiteral("At noon"));
    EXPECT_TRUE(app.window().isVisible());
    test::saveScreenshot(*openComposer(app), QStringLiteral("app-mailto-composer"));
}

// A mail link clicked anywhere in the program, such as in a message, opens our composer.
TEST(KaploAppTest, AClickedMailLinkOpensOurComposer)
{
    AppUnderTest subject;
    KaploApp& app = *subject.app;
    EXPECT_TRUE(QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:ann@example.com?subject=Hello"))));
    ASSERT_TRUE(app.store()->composerContext().has_value());
    EXPECT_EQ(app.store()->composerContext()->linkFields()->subject, QStringLiteral("Hello"));
}

// The keys Linux users reach for: Ctrl+F goes to the search field, Alt and a menu's letter opens it.
TEST(KaploAppTest, CtrlFGoesToTheSearchAndAltFOpensTheFileMenu)
{
    AppUnderTest subject;
    KaploApp& app = *subject.app;
    ASSERT_TRUE(subject.showWithoutWelcome());
    app.window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app.window()));
    QLineEdit& search = app.mainWindow()->searchField();
    search.setText(QStringLiteral("invoice"));
    search.clearFocus();

    QTest::keyClick(&app.window(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return search.hasFocus(); }, 2000));
    EXPECT_EQ(search.selectedText(), QStringLiteral("invoice"));

    QMenu* file = app.window().menuBar()->actions().at(0)->menu();
    QTest::keyClick(&app.window(), Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }, 2000));
    test::saveScreenshot(app.window(), QStringLiteral("app-file-menu-by-mnemonic"));
    file->close();
}

// Closing the last window quits at once, but not while a message is being sent: the window stays with
// a notice until the send has ended.
TEST(KaploAppTest, ClosingTheLastWindowQuitsOnceTheMessageBeingSentHasGone)
{
    AppUnderTest subject;
    KaploApp& app = *subject.app;
    ASSERT_TRUE(subject.showWithoutWelcome());
    app.window().close();
    EXPECT_EQ(subject.quits, 1);
    EXPECT_FALSE(app.window().isVisible());

    // A server that answers nothing until the test lets it hang up.
    test::LoopbackPeer server([](test::LoopbackPeer::Socket& peer) { peer.waitForRelease(); });
    const IMAPAccount account = subject.sendThrough(server.port());
    app.showWindow();
    QCoro::Task<> sending = app.store()->sendEmail(account,
        { EmailAddress::make(std::nullopt, QStringLiteral("bea@example.com")) }, {}, {}, QStringLiteral("Hi"),
        QStringLiteral("Body"), std::nullopt, std::nullopt, {}, {}, std::nullopt, std::nullopt, false);
    ASSERT_TRUE(app.store()->isSendingMail());

    app.window().close();
    EXPECT_TRUE(app.window().isVisible());
    ASSERT_NE(app.quitNotice(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(app.quitNotice()));
    test::saveScreenshot(*app.quitNotice(), QStringLiteral("app-quit-waits-for-send"));
    QTest::qWait(200);
    EXPECT_EQ(subject.quits, 1);

    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return subject.quits == 2; }, 60000));
    EXPECT_FALSE(app.window().isVisible());
    EXPECT_EQ(app.quitNotice(), nullptr);
}

// Closing the main window while a message is being written asks first: Cancel keeps both windows;
// agreeing closes the composer, keeps what it holds as a draft and quits.
TEST(KaploAppTest, ClosingTheMainWindowWithAComposerOpenAsksAboutItsDraft)
{
    AppUnderTest subject;
    KaploApp& app = *subject.app;
    ASSERT_TRUE(subject.showWithoutWelcome());
    app.store()->setAccounts({ fixtures::account(QUuid::createUuid()) });
    app.store()->openNewMessage();
    ComposeView* composer = openComposer(app);
    ASSERT_NE(composer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(composer));
    QLineEdit* subjectField = nullptr;
    for (QLineEdit* field : composer->findChildren<QLineEdit*>())
        if (field->accessibleName() == QStringLiteral("Subject"))
            subjectField = field;
    ASSERT_NE(subjectField, nullptr);
    QTest::keyClicks(subjectField, QStringLiteral("Unfinished"));
    const QString draftID = composer->model().context().id();

    // The question on screen over the main window, answered with `button`.
    const auto answer = [&](const QString& button) {
        EXPECT_TRUE(app.window().isVisible());
        auto* question = qobject_cast<QMessageBox*>(app.openMessagesQuestion());
        ASSERT_NE(question, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(question));
        EXPECT_EQ(question->text(), QStringLiteral("Quit while a message is open?"));
        test::saveScreenshot(*question, QStringLiteral("app-quit-asks-about-open-messages"));
        for (QAbstractButton* choice : question->buttons())
            if (choice->text() == button)
                QTest::mouseClick(choice, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return app.openMessagesQuestion() == nullptr; }, 5000));
    };

    app.window().close();
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Cancel")));
    EXPECT_EQ(subject.quits, 0);
    EXPECT_TRUE(app.window().isVisible());
    EXPECT_EQ(openComposer(app), composer);

    // Closed while the settings are open, the main window goes; closing the settings asks, and brings
    // it back for the answer.
    app.openSettings();
    app.window().close();
    EXPECT_FALSE(app.window().isVisible());
    QPointer<QWidget> settings = app.settingsWindow();
    settings->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings.isNull(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Cancel")));
    EXPECT_EQ(subject.quits, 0);

    app.window().close();
    ASSERT_NO_FATAL_FAILURE(answer(QStringLiteral("Keep Drafts and Quit")));
    EXPECT_EQ(subject.quits, 1);
    EXPECT_FALSE(app.window().isVisible());
    EXPECT_EQ(openComposer(app), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.store()->draft(draftID).has_value(); }, 5000));
    EXPECT_EQ(app.store()->draft(draftID)->subject, QStringLiteral("Unfinished"));
}

// A composer whose message is being sent is no open message: closing the main window asks nothing,
// says that the program quits once the message is on its way, and quits when the send has ended,
// here with the server's 421.
TEST(KaploAppTest, ClosingTheMainWindowWhileAComposerSendsWaitsForTheSendWithoutAsking)
{
    AppUnderTest subject;
    KaploApp& app = *subject.app;
    ASSERT_TRUE(subject.showWithoutWelcome());
    // A server that says nothing until the test lets it refuse the session.
    test::LoopbackPeer server([](test::LoopbackPeer::Socket& peer) {
        peer.waitForRelease();
        peer.write("421 4.3.2 Service shutting down\r\n");
    });
    (void)subject.sendThrough(server.port());
    app.store()->openNewMessage();
    ComposeView* composer = openComposer(app);
    ASSERT_NE(composer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(composer));
    for (QLineEdit* field : composer->findChildren<QLineEdit*>()) {
        if (field->accessibleName() == QStringLiteral("To"))
            QTest::keyClicks(field, QStringLiteral("bea@example.com"));
        if (field->accessibleName() == QStringLiteral("Subject"))
            QTest::keyClicks(field, QStringLiteral("Figures"));
    }
    for (QPushButton* button : composer->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Send"))
            QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.store()->isSendingMail(); }, 10'000));

    app.window().close();
    EXPECT_EQ(app.openMessagesQuestion(), nullptr) << "a message being sent is not open";
    ASSERT_NE(app.quitNotice(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(app.quitNotice()));
    test::saveScreenshot(*app.quitNotice(), QStringLiteral("app-quit-waits-for-composers-send"));
    EXPECT_EQ(subject.quits, 0);

    server.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return subject.quits == 1; }, 60'000));
    EXPECT_FALSE(app.window().isVisible());
}

TEST(KaploAppTest, SettingsOpensOneWindow)
{
    AppUnderTest subject;
    KaploApp& app = *subject.app;
    QMenu* file = app.window().menuBar()->actions().at(0)->menu();
    QAction* settings = file->actions().at(file->actions().size() - 3);
    EXPECT_EQ(settings->text(), QStringLiteral("Settings…"));
    EXPECT_EQ(settings->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
    settings->trigger();
    QWidget* opened = app.settingsWindow();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->isVisible());
    settings->trigger();
    EXPECT_EQ(app.settingsWindow(), opened);
    // Closing deletes it; the next opening builds a new one.
    QPointer<QWidget> closed = opened;
    closed->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, 5000));
    settings->trigger();
    ASSERT_NE(app.settingsWindow(), nullptr);
    EXPECT_TRUE(app.settingsWindow()->isVisible());
    EXPECT_EQ(entryTitles(*file).last(), QStringLiteral("Quit"));
    EXPECT_EQ(file->actions().last()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
}

// A damaged cache does not stop the start: the window opens over the new cache, and its banner says
// what became of the old one.
TEST(KaploAppTest, ADamagedCacheIsReplacedAndTheWindowSaysSo)
{
    QTemporaryDir cacheFolder;
    const QString cachePath = cacheFolder.filePath(QStringLiteral("fennowick.sqlite"));
    {
        MailDatabase database(cachePath);
        database.saveAccount(
            fixtures::account(QUuid::fromString(QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"))));
    }
    QFile file(cachePath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write(QByteArray(100, 'x'));
    file.close();

    AppUnderTest subject(cachePath);
    KaploApp& app = *subject.app;
    ASSERT_NE(app.store(), nullptr);
    QSignalSpy firstFrame(&app, &KaploApp::firstFrameReady);
    app.showWindow();
    ASSERT_TRUE(firstFrame.wait(10000));
    app.store()->setShowWelcomeSheet(false);
    ASSERT_TRUE(app.store()->bannerError().has_value());
    EXPECT_TRUE(app.store()->bannerError()->startsWith(
        QStringLiteral("The mail cache was damaged. Fennowick kept it as \u201cfennowick.sqlite.damaged-")));
    const QWidget* banner = app.window().findChild<QWidget*>(QStringLiteral("noticeText"));
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    test::saveScreenshot(app.window(), QStringLiteral("damaged-cache-replaced"));
}

// `fennowick message.eml` while Fennowick runs, as a double-click in the file manager starts it: the
// program hands the file (its path made whole in the folder it was started in) to the running
// Fennowick, which shows the message in a window of its own and leaves the main window as it was.
TEST(KaploAppTest, ASecondLaunchWithAMessageFileOpensItInAWindowOfItsOwn)
{
    AppUnderTest subject;
    KaploApp& app = *subject.app;
    // Where the program looks for the running Fennowick with this home: the socket in the runtime
    // folder, the lock beside the cache in the data folder.
    SingleInstance running(subject.folder.filePath(QStringLiteral("fennowick.socket")),
        subject.folder.filePath(QStringLiteral("Fennowick/fennowick.lock")));
    ASSERT_EQ(running.claim({}), SingleInstance::Role::primary);
    QObject::connect(&running, &SingleInstance::activated, &app, &KaploApp::activate);
    ASSERT_TRUE(subject.showWithoutWelcome());
    app.window().showMinimized();

    QTemporaryDir downloads;
    QFile file(downloads.filePath(QStringLiteral("Lunch on Friday.eml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("From: Bob Stone <bob@example.com>\n"
               "To: Ann <ann@example.com>\n"
               "Subject: =?UTF-8?Q?Lunch_on_Friday_=E2=98=95?=\n"
               "Date: Fri, 17 Nov 2023 09:30:00 +0100\n"
               "Content-Type: text/plain; charset=utf-8\n"
               "\n"
               "Noon at the usual place?\n");
    file.close();

    QProcess launch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), subject.folder.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), subject.folder.path());
    launch.setProcessEnvironment(environment);
    launch.setWorkingDirectory(downloads.path());
    launch.setProcessChannelMode(QProcess::ForwardedChannels);
    launch.start(QStringLiteral(FENNOWICK_APP_PATH), { QStringLiteral("Lunch on Friday.eml") });
    ASSERT_TRUE(QTest::qWaitFor([&] { return launch.state() == QProcess::NotRunning; }, 60'000));
    EXPECT_EQ(launch.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launch.exitCode(), 0) << "the second launch hands the file over and ends";

    MessageFileWindow* window = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<MessageFileWindow*>(top); shown && shown->isVisible())
                    window = shown;
            return window != nullptr;
        },
        10'000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Lunch on Friday \u2615"));
    EXPECT_EQ(window->message().from.value(0).address, QStringLiteral("bob@example.com"));
    auto* body = window->findChild<QPlainTextEdit*>(QStringLiteral("textBody"));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->toPlainText().trimmed(), QStringLiteral("Noon at the usual place?"));
    EXPECT_TRUE(app.window().isMinimized()) << "a message file leaves the main window where it is";
    test::saveScreenshot(*window, QStringLiteral("message-file-second-launch"));
    window->close();
}

}  // namespace
}  // namespace kaplo
