// The signature studio's live preview: from a keystroke in the details' "Name" field to the preview's
// loadFinished, for a signature with a 280 by 280 logo, beside a bare setHtml of the same page in a plain
// web view, interleaved. Median and 95th percentile of 50 each.
//
// Goal: the keystroke's median under 50 ms.
#include "BenchMain.h"
#include "Timing.h"
#include "support/gui/GuiProcess.h"

#include "IMAP/IMAPSyncService.h"
#include "State/MailStore.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "Views/Reader/HTMLMailWebView.h"
#include "Views/Settings/SettingsControls.h"
#include "Views/Settings/SignatureStudioSections.h"
#include "Views/Settings/SignaturesSettingsView.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace kaplo;
using namespace kaplo::bench;

// One object stands in for both the file pickers and the confirmations, and it answers at once: no
// file chosen, nothing confirmed. No modal dialog can open and hold up the run.
class NoDialogs final : public FileDialogs, public Confirmations {
public:
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> openFileName(QWidget*, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    bool confirm(QWidget*, const ConfirmationRequest&) override { return false; }
};

// Draws the logo in memory, so the benchmark needs no image file. The channels wrap at 256: at x =
// 270, y = 10 the colour is (14, 10, 140), since 2700 % 256 is 140.
QByteArray logoPNG()
{
    QImage image(280, 280, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x % 256, y % 256, (x * y) % 256));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The format has to be named here, because a buffer has no file name from which QImage could
    // infer it.
    image.save(&buffer, "PNG");
    return png;
}

EmailSignature signatureWithLogo()
{
    EmailSignature signature;
    signature.id = QStringLiteral("sig_bench");
    signature.title = QStringLiteral("Sales Signature");
    signature.deskID = QStringLiteral("default");
    signature.accentColorHex = QStringLiteral("#0F766E");
    signature.logoData = logoPNG();
    signature.logoMimeType = QStringLiteral("image/png");
    signature.fullName = QStringLiteral("Morgan Ellis");
    signature.jobTitle = QStringLiteral("Operations Director");
    signature.companyName = QStringLiteral("Northwind Studio");
    signature.email = QStringLiteral("morgan@northwind.example");
    signature.phone = QStringLiteral("+44 20 7946 0958");
    signature.website = QStringLiteral("northwind.example");
    signature.address = QStringLiteral("12 Harbour Street, Bristol BS1 4QA");
    signature.footerNote = QStringLiteral("Mon\u2013Fri 9am\u20135pm");
    signature.updatedAt = QDateTime::currentDateTimeUtc();
    return signature;
}

// The studio over a store on a temporary cache, holding the one signature, on screen.
struct Studio {
    // The order matters: the signature is saved before loadSignatures() reads it back, and the
    // store holds its desks and signatures before the view is built over it.
    Studio()
    {
        database = std::make_shared<MailDatabase>(folder.filePath(QStringLiteral("cache.sqlite")));
        database->saveSignature(signatureWithLogo());
        service = std::make_unique<IMAPSyncService>(database, std::make_shared<InMemorySecretStore>());
        MailStoreEnvironment environment;
        // Settings go to a file in the temporary folder, so a run neither reads nor changes the
        // user's own.
        environment.settings = std::make_unique<QSettings>(
            folder.filePath(QStringLiteral("Fennowick.conf")), QSettings::IniFormat);
        store = std::make_unique<MailStore>(*service, std::move(environment));
        store->setDesks(database->loadDesks());
        store->setSignatures(database->loadSignatures());
        // The same object is passed twice, once for each interface it implements.
        view = std::make_unique<SignaturesSettingsView>(*store, dialogs, dialogs);
        view->resize(820, 900);
        view->show();
        (void)QTest::qWaitForWindowExposed(view.get());
        bare.resize(600, 210);
        bare.show();
    }

    // Members are destroyed in reverse order, so the view goes before the store it refers to, the
    // store before its service, and the folder last, once the database is released. Keep this
    // order when adding members.
    QTemporaryDir folder;
    NoDialogs dialogs;
    std::shared_ptr<MailDatabase> database;
    std::unique_ptr<IMAPSyncService> service;
    std::unique_ptr<MailStore> store;
    std::unique_ptr<SignaturesSettingsView> view;
    QWebEngineView bare;
};

// Hands out the pointer itself, which may be empty, so that main can release the studio without
// first building one.
std::unique_ptr<Studio>& sharedStudio()
{
    static std::unique_ptr<Studio> shared;
    return shared;
}

// Builds the studio on first use rather than during static initialisation, because its widgets
// need a running QApplication.
Studio& studio()
{
    if (!sharedStudio())
        sharedStudio() = std::make_unique<Studio>();
    return *sharedStudio();
}

std::vector<double> keystrokeTimes;
std::vector<double> bareTimes;

// Each iteration types one character into the "Name" field and, beside it, sets the resulting page
// bare into the plain view.
void BM_NameKeystrokeToPreviewLoaded(benchmark::State& state)
{
    Studio& s = studio();
    // Both references are taken once and used in every iteration, so the editor must keep the same
    // field and preview card while the name changes.
    QLineEdit& name = s.view->editor()->details().field(QStringLiteral("Name"));
    SignaturePreviewCard& preview = s.view->editor()->preview();
    for (auto _ : state) {
        // The count of recorded times picks the letter: 0 gives 'a', 25 gives 'z' and 26 gives 'a'
        // again. The name grows by one character each time, so every page differs from the last.
        const char key = static_cast<char>('a' + keystrokeTimes.size() % 26);
        recordIteration(state, keystrokeTimes,
            millisecondsUntilSignal(
                &preview.webView(), &QWebEngineView::loadFinished, [&] { QTest::keyClick(&name, key); }));

        state.PauseTiming();
        // Read only after the keystroke's load has finished, so the plain view gets the page that
        // was just timed.
        const QString page = preview.shownPage();
        bareTimes.push_back(
            millisecondsUntilSignal(&s.bare, &QWebEngineView::loadFinished, [&] { s.bare.setHtml(page); }));
        state.ResumeTiming();
    }
    state.counters["median_ms"] = median(keystrokeTimes);
    state.counters["p95_ms"] = percentile(keystrokeTimes, 0.95);
    state.counters["bare_median_ms"] = median(bareTimes);
    state.counters["bare_p95_ms"] = percentile(bareTimes, 0.95);
    state.counters["keystroke_to_bare_ratio"] = medianRatio(keystrokeTimes, bareTimes);
}
BENCHMARK(BM_NameKeystrokeToPreviewLoaded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication is created, as Qt WebEngine needs its process-wide setup
    // by then.
    kaplo::test::prepareForWebEngine();
    // The callback destroys the studio explicitly; left to the static pointer, its widgets and web
    // views would last until after main returns. Resetting an empty pointer does nothing, so it
    // also works when no benchmark built a studio.
    return kaplo::bench::runBenchmarks<QApplication>(argc, argv, [] { sharedStudio().reset(); });
}
