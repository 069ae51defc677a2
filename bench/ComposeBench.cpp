// The compose window on screen answering a reply that quotes 2,000 lines, with the draft's autosave
// running over a real cache: 200 keys typed 30 ms apart, each timed from the key until the editor has
// repainted; and the time from the reply's context to the window shown with its quote. Beside each,
// interleaved in the same run, a floor: a plain QTextEdit holding the same text for the keys, and a
// dialog with only that text edit for the opening. Runs in a display (xvfb-run -a).
//
// Goals: a key under 16 ms median and under 50 ms worst; a reply shown under 150 ms.
#include "BenchMain.h"
#include "Timing.h"

#include "IMAP/IMAPSyncService.h"
#include "State/MailStore.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "Views/Composer/ComposeModel.h"
#include "Views/Composer/ComposeView.h"
#include "Views/Composer/RichComposeTextView.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace kaplo;
using namespace kaplo::bench;

constexpr int quotedLines = 2000;

struct ComposerFixture {
    ComposerFixture()
        : database(std::make_shared<MailDatabase>(folder.filePath(QStringLiteral("cache.sqlite"))))
        , service(database, std::make_shared<InMemorySecretStore>())
    {
        MailStoreEnvironment environment;
        environment.settings = std::make_unique<QSettings>(
            folder.filePath(QStringLiteral("Fennowick.conf")), QSettings::IniFormat);
        store = std::make_unique<MailStore>(service, std::move(environment));
        IMAPAccount account
            = IMAPAccount::make(QUuid::createUuid(), QStringLiteral("Ann"), QStringLiteral("ann@example.com"),
                QStringLiteral("imap.example.com"), 993, IMAPSecurityMode::tls, QStringLiteral("ann"),
                std::nullopt, std::nullopt, std::nullopt, MailAuthMethod::password, QStringLiteral("default"),
                CorrespondenceVisibility::privateOnly, QDateTime::currentDateTimeUtc());
        store->setAccounts({ account });
        QStringList lines;
        for (int line = 0; line < quotedLines; ++line)
            lines.append(
                QStringLiteral("Line %1 of a long thread, with enough words to wrap like real mail does.")
                    .arg(line));
        message.accountID = account.id;
        message.folderName = QStringLiteral("INBOX");
        message.uid = 1;
        message.subject = QStringLiteral("Long thread");
        message.from = { EmailAddress::make(QStringLiteral("Bob"), QStringLiteral("bob@example.com")) };
        message.date = QDateTime::currentDateTimeUtc();
        message.textBody = lines.join(u'\n');
        message.workflow = CorrespondenceWorkflow::makeDefault(message.date);
    }

    QTemporaryDir folder;
    std::shared_ptr<MailDatabase> database;
    IMAPSyncService service;
    std::unique_ptr<MailStore> store;
    EmailMessage message;
};

void report(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& floor)
{
    reportBesidePeer(state, ours, floor, "floor");
    state.counters["floor_worst_ms"] = worst(floor);
}

void typeAndRepaint(QTextEdit& editor)
{
    QTest::keyClick(&editor, Qt::Key_A);
    editor.viewport()->repaint();
}

// 200 keys, 30 ms apart, in the reply's editor and in the plain floor, one after the other.
void BM_KeyToRepaint(benchmark::State& state)
{
    ComposerFixture fixture;
    ComposeView view(*fixture.store, MailStore::ComposerContext::reply(fixture.message));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        qFatal("The composer never showed: run in a display (xvfb-run -a).");
    QTextEdit plain;
    plain.setPlainText(view.model().bodyText());
    plain.resize(view.editor().size());
    plain.show();
    (void)QTest::qWaitForWindowExposed(&plain);
    view.activateWindow();
    view.editor().setFocus();
    view.editor().moveCursor(QTextCursor::Start);
    plain.moveCursor(QTextCursor::Start);

    std::vector<double> ours;
    std::vector<double> floor;
    for (auto _ : state) {
        recordIteration(state, ours, milliseconds([&] { typeAndRepaint(view.editor()); }));
        state.PauseTiming();
        floor.push_back(milliseconds([&] { typeAndRepaint(plain); }));
        QTest::qWait(30);  // the autosave's timer runs and restarts between keys, as when typing
        state.ResumeTiming();
    }
    if (!view.model().bodyText().startsWith(QString(200, u'a')))
        state.SkipWithError("the keys did not reach the body");
    report(state, ours, floor);
}
BENCHMARK(BM_KeyToRepaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// From the reply's context to the window shown and painted with its quote, beside a dialog holding
// only a text edit with the same text.
void BM_ContextToShownReply(benchmark::State& state)
{
    ComposerFixture fixture;
    const MailStore::ComposerContext context = MailStore::ComposerContext::reply(fixture.message);
    const QString quote = QStringLiteral("\n\n") + *fixture.message.textBody;
    std::vector<double> ours;
    std::vector<double> floor;
    for (auto _ : state) {
        std::unique_ptr<ComposeView> view;
        const double elapsed = milliseconds([&] {
            view = std::make_unique<ComposeView>(*fixture.store, context);
            view->show();
            view->repaint();
        });
        if (view->model().bodyText().size() < quote.size())
            state.SkipWithError("the quote is missing");
        recordIteration(state, ours, elapsed);
        state.PauseTiming();
        view.reset();
        floor.push_back(milliseconds([&] {
            QDialog dialog;
            auto* text = new QTextEdit(&dialog);
            (new QVBoxLayout(&dialog))->addWidget(text);
            dialog.resize(680, 540);
            text->setPlainText(quote);
            dialog.show();
            dialog.repaint();
        }));
        QTest::qWait(50);
        state.ResumeTiming();
    }
    report(state, ours, floor);
}
BENCHMARK(BM_ContextToShownReply)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    return kaplo::bench::runBenchmarks<QApplication>(argc, argv);
}
