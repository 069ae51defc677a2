// An administrator's change, from the click to the team server: a tray renamed on a shared desk of a
// store over a 100,000-message cache, signed in to the real team server program on loopback, timed
// from the call the sheet makes until the server has acknowledged the change (it has left the team
// outbox again). Beside it, interleaved, the bare upsert of the same tray from a worker thread: what the
// network and the server alone cost. The second pair runs while a thread stores new mail into the same
// cache in batches of 500, as a first sync of a large mailbox does.
//
// Goal: the change leaves at once: its click-to-server time within 100 ms of the bare upsert's.
#include "BenchMain.h"
#include "GeneratedMailbox.h"
#include "StoreOverCache.h"
#include "Timing.h"

#include "Sync/TeamSyncClient.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <optional>
#include <thread>

namespace {

using namespace kaplo;
using kaplo::bench::Clock;
using kaplo::bench::millisecondsSince;

constexpr int messageCount = 100'000;

struct RunningServer {
    RunningServer()
    {
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(QStringLiteral(FENNOWICK_TEAM_SERVER_PATH),
            { QStringLiteral("--data"), data.path(), QStringLiteral("--port"), QStringLiteral("0") });
        process.waitForReadyRead(30'000);
        const QByteArray line = process.readLine();
        const qsizetype colon = line.indexOf(':', line.indexOf("127.0.0.1"));
        port = line.mid(colon + 1, line.indexOf(' ', colon) - colon - 1).toUShort();
    }
    ~RunningServer()
    {
        process.terminate();
        process.waitForFinished(10'000);
    }
    [[nodiscard]] QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }

    QTemporaryDir data;
    QProcess process;
    quint16 port = 0;
};

// Runs the event loop until the store's coroutine task ends.
template <typename T> void await(QCoro::Task<T> task)
{
    bool ended = false;
    [](QCoro::Task<T> awaited, bool& done) -> QCoro::Task<> {
        co_await awaited;
        done = true;
    }(std::move(task), ended);
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The admin's store, signed in, on a shared desk with one custom tray.
struct SignedInAdmin {
    SignedInAdmin()
    {
        MailStore& store = *cache.store;
        await(store.teamRegister(
            server.url(), "Ann", "ann@example.com", "correct horse", QStringLiteral("Acme"), std::nullopt));
        if (!store.teamSession())
            qFatal(
                "not signed in to the team server: %s", qPrintable(store.bannerError().value_or(QString())));
        await(store.createDesk("Support", "tray", "#10B981", true));
        await(store.addCustomTray("Refunds", "tray", "#000000"));
        const QList<DeskTray>& trays = store.trays();
        const auto custom = std::find_if(
            trays.cbegin(), trays.cend(), [](const DeskTray& tray) { return tray.kind == TrayKind::custom; });
        if (custom == trays.cend())
            qFatal("the tray was not added: %s", qPrintable(store.bannerError().value_or(QString())));
        // Kept here, renamed with each round: the store's list follows its active desk, which a team
        // merge between two rounds may reload.
        tray = *custom;
        waitUntilSent();
    }

    void waitUntilSent() const
    {
        while (!cache.store->teamOutboxItems().isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }

    RunningServer server;
    bench::StoreOverCache cache { messageCount };
    DeskTray tray;
};

// Released before the application object goes: the store's event stream thread ends with its event loop.
std::optional<SignedInAdmin>& adminSlot()
{
    static std::optional<SignedInAdmin> slot;
    return slot;
}

SignedInAdmin& admin()
{
    std::optional<SignedInAdmin>& slot = adminSlot();
    if (!slot)
        slot.emplace();
    return *slot;
}

// Stores batches of new mail into the cache until it goes, as a first sync does.
struct MailArriving {
    explicit MailArriving(MailDatabase& database)
        : writer([&database](std::stop_token stop) {
            const bench::MailGenerator generator;
            quint32 uid = 10'000'000;
            while (!stop.stop_requested()) {
                QList<EmailMessage> batch;
                for (int index = 0; index < 500; ++index)
                    batch.append(generator.message(uid++, bench::incoming));
                database.upsertMessages(batch, CorrespondenceEnvironment::reception);
            }
        })
    {
    }
    std::jthread writer;
};

// One click and one bare upsert per iteration, each renaming the tray anew; both figures are reported.
void clickToServer(benchmark::State& state, bool whileMailArrives)
{
    SignedInAdmin& shared = admin();
    MailStore& store = *shared.cache.store;
    std::optional<MailArriving> arriving;
    if (whileMailArrives)
        arriving.emplace(*shared.cache.database);
    std::vector<double> clicks;
    std::vector<double> bare;
    int round = 0;
    DeskTray& tray = shared.tray;
    for (auto _ : state) {
        const QString clickedName = QStringLiteral("Refunds %1").arg(++round);
        const auto clicked = Clock::now();
        QCoro::Task<> edit = store.updateTray(tray, clickedName, tray.iconName, tray.colorHex);
        // Timed until the server has acknowledged the change (it left the team outbox again); the view's
        // reload after it is not part of the way to the server.
        bool queued = false;
        bool acknowledged = false;
        const auto follow = [&store, &queued, &acknowledged] {
            queued = queued || !store.teamOutboxItems().isEmpty();
            acknowledged = queued && store.teamOutboxItems().isEmpty();
        };
        const QMetaObject::Connection watch
            = QObject::connect(&store, &MailStore::teamOutboxItemsChanged, follow);
        // The store may have queued the change before the call returned, with the cache idle.
        follow();
        while (!acknowledged) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (millisecondsSince(clicked) > 60'000)
                qFatal("round %d: no acknowledgement after a minute", round);
        }
        bench::recordIteration(state, clicks, millisecondsSince(clicked));
        QObject::disconnect(watch);
        await(std::move(edit));
        tray.name = clickedName;

        tray.name = QStringLiteral("Refunds %1").arg(++round);
        const auto started = Clock::now();
        QtConcurrent::run([session = *store.teamSession(), renamed = tray] {
            TeamSyncClient::upsertTray(session, renamed);
        }).waitForFinished();
        bare.push_back(millisecondsSince(started));
    }
    bench::reportBesidePeer(state, clicks, bare, "bare_upsert");
}

void BM_ClickToServer(benchmark::State& state)
{
    clickToServer(state, false);
}
BENCHMARK(BM_ClickToServer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

void BM_ClickToServerWhileMailArrives(benchmark::State& state)
{
    clickToServer(state, true);
}
BENCHMARK(BM_ClickToServerWhileMailArrives)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(50);

}  // namespace

int main(int argc, char** argv)
{
    return kaplo::bench::runBenchmarks(argc, argv, [] { adminSlot().reset(); });
}
