#include "Views/KaploApp.h"
#include "Views/MailPage.h"
#include "Views/SingleInstance.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

// Starts Fennowick, or hands the launch's links to the Fennowick that runs already.
int main(int argc, char** argv)
{
    // The web engine of the mail view learns its schemes and shares its GL contexts only when told
    // before the application object exists.
    kaplo::registerMailViewSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Fennowick"));
    QApplication::setApplicationName(QStringLiteral("Fennowick"));
    QApplication::setApplicationVersion(QStringLiteral(FENNOWICK_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("fennowick"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Mail on a paper desk."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption firstFrame(QStringLiteral("first-frame"),
        QStringLiteral("Save the window's first complete frame as a PNG file, then quit."),
        QStringLiteral("file"));
    parser.addOption(firstFrame);
    parser.addPositionalArgument(
        QStringLiteral("link"), QStringLiteral("fennowick: links to open"), QStringLiteral("[link...]"));
    parser.process(application);

    const QList<QUrl> links = kaplo::incomingLinks(parser.positionalArguments());
    kaplo::SingleInstance instance;
    switch (instance.claim(links)) {
    case kaplo::SingleInstance::Role::primary:
        break;
    case kaplo::SingleInstance::Role::forwarded:
        return 0;
    case kaplo::SingleInstance::Role::elsewhere:
        QMessageBox::critical(
            nullptr, QStringLiteral("Fennowick"), kaplo::SingleInstance::heldElsewhereMessage());
        return 1;
    }

    kaplo::KaploApp app;
    QObject::connect(&instance, &kaplo::SingleInstance::activated, &app, &kaplo::KaploApp::activate);
    if (parser.isSet(firstFrame)) {
        QObject::connect(
            &app, &kaplo::KaploApp::firstFrameReady, &app, [&app, path = parser.value(firstFrame)] {
                const bool saved = app.window().grab().save(path);
                QCoreApplication::exit(saved ? 0 : 1);
            });
    }
    app.activate(links);
    return QApplication::exec();
}
