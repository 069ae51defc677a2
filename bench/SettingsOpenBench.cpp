// The File menu's "Settings…" until the settings window's first frame is on screen: the application
// over a cache of 50 accounts (password, Google and Microsoft; private and shared), 20 desks, 200
// routing rules and 100 signatures, loaded into its store as start-up loads them, and beside it,
// interleaved in the same run, the same action over an empty cache. Each opening builds the window
// anew (closing deletes it); the first opening of each is reported apart. Runs in a display
// (xvfb-run -a).
//
// "First frame" is the end of the first paint pass that reaches the settings window: the pass paints
// the window and every child due, then hands the picture to the display.
//
// Goal: under 200 ms, median of 7.
#include "BenchMain.h"
#include "Timing.h"

#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "Views/Shell/KaploApp.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace kaplo;
using namespace kaplo::bench;

constexpr int samples = 7;
constexpr int accountCount = 50;
constexpr int deskCount = 20;
constexpr int ruleCount = 200;
constexpr int signatureCount = 100;

QString deskID(int index)
{
    return index == 0 ? QStringLiteral("default") : QStringLiteral("desk_%1").arg(index);
}

// The desks beside the built-in one (each with its built-in trays), then accounts, rules and
// signatures spread over them.
void fillCache(MailDatabase& database)
{
    const QDateTime created = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    for (int index = 1; index < deskCount; ++index)
        database.saveDesk(Desk { deskID(index), QStringLiteral("Desk %1").arg(index),
                              QStringLiteral("tray.full"), QStringLiteral("#2563EB"), index % 4 == 0, index },
            true);
    const MailAuthMethod methods[]
        = { MailAuthMethod::password, MailAuthMethod::googleOAuth2, MailAuthMethod::microsoftOAuth2 };
    QList<QUuid> accounts;
    for (int index = 0; index < accountCount; ++index) {
        const QUuid id = QUuid::fromString(
            QStringLiteral("00000000-0000-4000-8000-%1").arg(index, 12, 10, QLatin1Char('0')));
        accounts.append(id);
        const QString email = QStringLiteral("person%1@company%2.example").arg(index).arg(index % 7);
        database.saveAccount(IMAPAccount::make(id, QStringLiteral("Mailbox %1").arg(index), email,
            QStringLiteral("imap.company%1.example").arg(index % 7), index % 5 == 0 ? 1143 : 993,
            IMAPSecurityMode::tls, email, QStringLiteral("smtp.company%1.example").arg(index % 7), 465,
            IMAPSecurityMode::tls, methods[index % 3], deskID(index % deskCount),
            index % 2 ? CorrespondenceVisibility::sharedOnDesk : CorrespondenceVisibility::privateOnly,
            created.addSecs(index)));
    }
    for (int index = 0; index < ruleCount; ++index)
        database.saveRoutingRule(RoutingRule::make(
            QStringLiteral("rule_%1").arg(index, 4, 10, QLatin1Char('0')), deskID(index % deskCount),
            QStringLiteral("sender%1@vendor%2.example").arg(index).arg(index % 37),
            index % 3 == 0 ? CorrespondenceEnvironment::cabinet : CorrespondenceEnvironment::desk,
            index % 3 == 0 ? std::nullopt : std::optional<QString>(QStringLiteral("invoice")), std::nullopt,
            created.addSecs(index)));
    for (int index = 0; index < signatureCount; ++index) {
        EmailSignature signature;
        signature.id = QStringLiteral("signature_%1").arg(index);
        signature.title = QStringLiteral("Signature %1").arg(index);
        signature.deskID = deskID(index % deskCount);
        if (index % 2 == 0)
            signature.accountID = accounts.at(index % accountCount);
        signature.templateStyle = static_cast<SignatureTemplateStyle>(index % 6);
        signature.accentColorHex = QStringLiteral("#0EA5E9");
        signature.fullName = QStringLiteral("Person %1").arg(index);
        signature.jobTitle = QStringLiteral("Account Manager");
        signature.companyName = QStringLiteral("Company %1").arg(index % 7);
        signature.email = QStringLiteral("person%1@company%2.example").arg(index).arg(index % 7);
        signature.phone = QStringLiteral("+44 20 7946 %1").arg(index, 4, 10, QLatin1Char('0'));
        signature.website = QStringLiteral("https://company%1.example").arg(index % 7);
        signature.updatedAt = created.addSecs(index);
        database.saveSignature(signature);
    }
}

// The application over a cache of its own, its store holding what start-up would have loaded. The
// window is not shown, so no account starts to sync.
struct AppOverCache {
    explicit AppOverCache(bool filled)
    {
        const QString path = folder.filePath(QStringLiteral("fennowick.sqlite"));
        MailDatabase database(path);
        if (filled)
            fillCache(database);
        KaploAppSetup setup;
        setup.databasePath = path;
        setup.secretStore = [](const QString&) { return std::make_shared<InMemorySecretStore>(); };
        setup.environment = [this] {
            MailStoreEnvironment environment;
            environment.settings = std::make_unique<QSettings>(
                folder.filePath(QStringLiteral("Fennowick.conf")), QSettings::IniFormat);
            return environment;
        };
        app = std::make_unique<KaploApp>(std::move(setup));
        MailStore& store = *app->store();
        store.setDesks(database.loadDesks());
        store.setAccounts(database.loadAccounts());
        store.setWorkspaces(database.loadWorkspaces());
        store.setTrays(database.loadTrays(store.activeDeskID()));
        store.setRoutingRules(database.loadRoutingRules());
        store.setSignatures(database.loadSignatures());
        for (QAction* menu : app->window().menuBar()->actions())
            for (QAction* entry : menu->menu()->actions())
                if (entry->text() == QStringLiteral("Settings…"))
                    settings = entry;
        if (!settings)
            qFatal("No \"Settings…\" in the menus.");
    }

    // Milliseconds from the action to the end of the first paint pass of the window it opened, or
    // none when nothing painted within 20 s; the window is closed again afterwards.
    std::optional<double> open()
    {
        struct FirstFrame : QObject {
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                auto* widget = qobject_cast<QWidget*>(watched);
                if (event->type() == QEvent::Paint && !painted && widget && window
                    && widget->window() == window) {
                    painted = true;
                    // The rest of the pass runs before the event loop comes back.
                    QTimer::singleShot(0, loop, [this] {
                        end = Clock::now();
                        loop->quit();
                    });
                }
                return false;
            }
            QWidget* window = nullptr;
            QEventLoop* loop = nullptr;
            bool painted = false;
            Clock::time_point end;
        };
        QEventLoop loop;
        FirstFrame watch;
        watch.loop = &loop;
        qApp->installEventFilter(&watch);
        QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
        const auto start = Clock::now();
        settings->trigger();
        watch.window = app->settingsWindow();
        if (watch.window)
            loop.exec();
        qApp->removeEventFilter(&watch);
        QPointer<QWidget> opened = app->settingsWindow();
        if (opened) {
            opened->close();
            if (!QTest::qWaitFor([&] { return opened.isNull(); }, 5'000))
                qFatal("The settings window was not deleted on close.");
        }
        if (!watch.painted)
            return std::nullopt;
        return millisecondsBetween(start, watch.end);
    }

    QTemporaryDir folder;
    std::unique_ptr<KaploApp> app;
    QAction* settings = nullptr;
};

std::unique_ptr<AppOverCache> filledApp;
std::unique_ptr<AppOverCache> emptyApp;

void BM_SettingsFirstFrame(benchmark::State& state)
{
    filledApp = std::make_unique<AppOverCache>(true);
    emptyApp = std::make_unique<AppOverCache>(false);
    const std::optional<double> firstFilled = filledApp->open();
    const std::optional<double> firstEmpty = emptyApp->open();
    if (!firstFilled || !firstEmpty) {
        state.SkipWithError("the settings window never painted: run in a display (xvfb-run -a)");
        return;
    }
    std::vector<double> filled;
    std::vector<double> empty;
    for (auto _ : state) {
        const std::optional<double> elapsed = filledApp->open();
        state.PauseTiming();
        const std::optional<double> peer = emptyApp->open();
        state.ResumeTiming();
        if (!elapsed || !peer) {
            state.SkipWithError("the settings window never painted");
            break;
        }
        recordIteration(state, filled, *elapsed);
        empty.push_back(*peer);
    }
    reportBesidePeer(state, filled, empty, "empty");
    state.counters["first_open_ms"] = *firstFilled;
    state.counters["empty_first_open_ms"] = *firstEmpty;
}
BENCHMARK(BM_SettingsFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(samples);

}  // namespace

int main(int argc, char** argv)
{
    return kaplo::bench::runBenchmarks<QApplication>(argc, argv, [] {
        filledApp.reset();
        emptyApp.reset();
    });
}
