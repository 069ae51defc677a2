#include "Models/Logging.h"
#include "Views/Reader/MailContentProxy.h"
#include "Views/Reader/MailPage.h"
#include "Views/Reader/WebEngineSandbox.h"
#include "Views/Shell/KaploApp.h"
#include "Views/Shell/SingleInstance.h"
#include "Views/Shell/Translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

void describeApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Fennowick"));
    QCoreApplication::setApplicationName(QStringLiteral("Fennowick"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FENNOWICK_VERSION));
}

// Made when asked for, after the catalogues are installed, so that --help reads in the user's language.
QCommandLineOption firstFrameOption()
{
    return QCommandLineOption(QStringLiteral("first-frame"),
        QCoreApplication::translate(
            "main", "Save the window's first complete frame as a PNG file, then quit."),
        //: the name of the value in --help: --first-frame <file>
        QCoreApplication::translate("main", "file"));
}

void describeArguments(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QCoreApplication::translate("main", "Mail on a paper desk."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(firstFrameOption());
    parser.addPositionalArgument(QStringLiteral("link"),
        QCoreApplication::translate("main", "fennowick: links to open, mailto: links to write to"),
        //: how --help shows the positional arguments
        QCoreApplication::translate("main", "[link...]"));
}

// The options the application object with a display takes for itself; before it exists they are not
// ours to refuse.
bool isDisplayOption(const QString& name)
{
    static const QStringList names { QStringLiteral("platform"), QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"), QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"), QStringLiteral("qwindowtitle"), QStringLiteral("reverse"),
        QStringLiteral("session"), QStringLiteral("display"), QStringLiteral("geometry"),
        QStringLiteral("style"), QStringLiteral("stylesheet"), QStringLiteral("widgetcount"),
        QStringLiteral("nograb"), QStringLiteral("dograb"), QStringLiteral("sync"), QStringLiteral("name"),
        QStringLiteral("title"), QStringLiteral("visual"), QStringLiteral("qmljsdebugger") };
    return names.contains(name);
}

// Answers --help, --help-all, --version and unknown options under an application object without a
// display, so that they work on a terminal or over ssh where no window can open (an application object
// with a display aborts there). Everything else is read once the display is open.
void answerInformationRequests(int argc, char** argv)
{
    QCoreApplication reader(argc, argv);
    describeApplication();
    kaplo::installTranslations(reader);
    QCommandLineParser parser;
    describeArguments(parser);
    static_cast<void>(parser.parse(QCoreApplication::arguments()));
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp();
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    const QStringList unknown = parser.unknownOptionNames();
    const auto notOurs = std::find_if_not(unknown.cbegin(), unknown.cend(), isDisplayOption);
    if (notOurs != unknown.cend()) {
        std::fprintf(stderr, "%s\n\n",
            qPrintable(QCoreApplication::translate("main", "Unknown option '%1'.").arg(*notOurs)));
        parser.showHelp(1);
    }
}

// Saves the window's frame as the display server holds it, once the window is exposed there: the window
// is painted and flushed to the display, and its pixels are read back from it, so that the time to the
// saved frame counts what a real display costs. A display server that gives no window's pixels back
// (Wayland) gets the window drawn off screen instead. Quits with the result.
class ShownFrameSaver : public QObject {
public:
    ShownFrameSaver(QWidget& window, QString path)
        : QObject(&window)
        , window_(window)
        , path_(std::move(path))
    {
        QWindow* handle = window_.windowHandle();
        if (handle && handle->isExposed())
            QTimer::singleShot(0, this, &ShownFrameSaver::save);
        else if (handle)
            handle->installEventFilter(this);
        else
            QCoreApplication::exit(1);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && window_.windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, &ShownFrameSaver::save);
        }
        return false;
    }

private:
    void save()
    {
        window_.repaint();
        QPixmap frame = window_.screen()->grabWindow(window_.winId());
        if (frame.isNull())
            frame = window_.grab();
        // Stored without compression: the frame is for measuring and looking at, not for keeping.
        QCoreApplication::exit(frame.save(path_, "PNG", 100) ? 0 : 1);
    }

    QWidget& window_;
    QString path_;
};

}  // namespace

// Starts Fennowick, or hands the launch's links to the Fennowick that runs already.
int main(int argc, char** argv)
{
    answerInformationRequests(argc, argv);
    kaplo::RecentWarnings::install();

    // The web engine of the mail view learns its schemes and its accessibility, and shares its GL
    // contexts, only when told before the application object with a display exists.
    kaplo::registerMailViewSchemes();
    kaplo::exposeMailPagesToScreenReaders();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    kaplo::startMailContentProxy();
    describeApplication();
    kaplo::installTranslations(application);
    QGuiApplication::setDesktopFileName(QStringLiteral("fennowick"));

    QCommandLineParser parser;
    describeArguments(parser);
    parser.process(application);
    if (kaplo::webEngineRefusesThisProcess())
        std::fprintf(stderr, "%s\n", qPrintable(kaplo::webEngineRefusalMessage()));

    const QList<QUrl> links = kaplo::incomingLinks(parser.positionalArguments());
    kaplo::SingleInstance instance;
    kaplo::KaploAppSetup setup;
    switch (instance.claim(links)) {
    case kaplo::SingleInstance::Role::primary:
        break;
    case kaplo::SingleInstance::Role::unwritable:
        setup.startupError = instance.lockFailure()->userMessage();
        break;
    case kaplo::SingleInstance::Role::forwarded:
        return 0;
    case kaplo::SingleInstance::Role::elsewhere:
        QMessageBox::critical(nullptr, QCoreApplication::translate("main", "Fennowick"),
            kaplo::SingleInstance::heldElsewhereMessage());
        return 1;
    }

    // The cache may take a while to open (an upgrade shows its progress meanwhile): links a later launch
    // hands over until then are opened with this launch's own.
    QList<QUrl> handedOverWhileOpening;
    const QMetaObject::Connection whileOpening = QObject::connect(&instance,
        &kaplo::SingleInstance::activated,
        [&handedOverWhileOpening](const QList<QUrl>& handedOver) { handedOverWhileOpening += handedOver; });
    kaplo::KaploApp app(std::move(setup));
    QObject::disconnect(whileOpening);
    QObject::connect(&instance, &kaplo::SingleInstance::activated, &app, &kaplo::KaploApp::activate);
    if (parser.isSet(firstFrameOption())) {
        QObject::connect(&app, &kaplo::KaploApp::firstFrameReady, &app,
            [&app, path = parser.value(firstFrameOption())] { new ShownFrameSaver(app.window(), path); });
    }
    app.activate(links + handedOverWhileOpening);
    return QApplication::exec();
}
