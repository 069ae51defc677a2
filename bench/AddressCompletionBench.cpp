// Completing an address in the composer over a cache of 100,000 messages: the time from a key typed in
// a To field until its offers show, through the store, its database thread and the correspondents'
// index; and the index's query alone. The mail is a heavy user's: 12,000 people of common first and
// last names at 900 domains, drawn with Zipf popularity, a sixth of the messages written by the user
// to one to three of them, the rest received with up to three others copied, over five years. Each
// prefix of the names and addresses below is typed key by key. Runs in a display (xvfb-run -a) or with
// QT_QPA_PLATFORM=offscreen.
//
// Goal: offers within 30 ms of a key press. Measured under a load average of 30 on 8 cores: a key to its
// offers 5.8 ms median, 13.7 ms at the 95th percentile, 30.6 ms worst; the index alone 0.4 ms median.
#include "BenchMain.h"
#include "Timing.h"

#include "IMAP/IMAPSyncService.h"
#include "State/MailStore.h"
#include "Storage/KeychainStore.h"
#include "Storage/MailDatabase.h"
#include "Views/Composer/AddressCompleter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using namespace kaplo;
using namespace kaplo::bench;

constexpr int messageCount = 100'000;
constexpr int peopleCount = 12'000;
constexpr qint64 lastDate = 1'800'000'000;
constexpr qint64 fiveYears = 5 * 365 * 86'400;

const QStringList firstNames = { "Anna", "Martin", "Maria", "Thomas", "Sophie", "Michael", "Laura", "David",
    "Julia", "Daniel", "Sarah", "Peter", "Emma", "Jonas", "Lena", "Paul", "Clara", "Lukas", "Marie", "Felix",
    "Hannah", "Jan", "Lea", "Tim", "Nina", "Simon", "Eva", "Max", "Mia", "Ben", "Zoë", "Ángel", "Søren",
    "Chloé", "José", "François", "Małgorzata", "Jürgen", "Inês", "Noah", "Olivia", "Liam", "Ava", "Ethan",
    "Isabella", "Mason", "Amelia", "Logan", "Harper", "Lucas" };
const QStringList lastNames = { "Smith", "Müller", "García", "Martin", "Schmidt", "Johnson", "Rossi",
    "Dubois", "Kowalski", "Nielsen", "Brown", "Fischer", "López", "Bernard", "Weber", "Williams", "Russo",
    "Moreau", "Nowak", "Jensen", "Jones", "Meyer", "Martínez", "Petit", "Wagner", "Miller", "Ferrari",
    "Lefèvre", "Wiśniewski", "Hansen", "Davis", "Becker", "Sánchez", "Durand", "Schulz", "Wilson", "Esposito",
    "Leroy", "Wójcik", "Pedersen", "O'Brien", "Hoffmann", "Pérez", "Fournier", "Koch", "Taylor", "Romano",
    "Girard", "Kamiński", "Andersen", "Anderson", "Richter", "Gómez", "Bonnet", "Klein", "Thomas", "Colombo",
    "Dupont", "Lewandowski", "Christensen" };

QString asciiWord(const QString& text)
{
    QString plain;
    for (const QChar character : text.normalized(QString::NormalizationForm_KD)) {
        if (character.isLetter() && character.unicode() < 128)
            plain.append(character.toLower());
    }
    return plain;
}

QList<EmailAddress> people()
{
    QList<EmailAddress> list;
    std::mt19937 random(7);
    for (int index = 0; index < peopleCount; ++index) {
        const QString first = firstNames.at(static_cast<int>(random() % firstNames.size()));
        const QString last = lastNames.at(static_cast<int>(random() % lastNames.size()));
        const QString address = QStringLiteral("%1.%2%3@%4.example")
                                    .arg(asciiWord(first), asciiWord(last))
                                    .arg(index % 7 == 0 ? QString::number(index) : QString())
                                    .arg(QStringLiteral("company%1").arg(index % 900));
        list.append(EmailAddress::make(first + u' ' + last, address));
    }
    return list;
}

// A cache of the mail above, built once a run.
struct CorrespondenceCache {
    CorrespondenceCache()
        : database(std::make_shared<MailDatabase>(folder.filePath(QStringLiteral("cache.sqlite"))))
        , service(database, std::make_shared<InMemorySecretStore>())
    {
        const IMAPAccount account
            = IMAPAccount::make(QUuid::createUuid(), QStringLiteral("Ann"), QStringLiteral("ann@example.com"),
                QStringLiteral("imap.example.com"), 993, IMAPSecurityMode::tls, QStringLiteral("ann"),
                std::nullopt, std::nullopt, std::nullopt, MailAuthMethod::password, QStringLiteral("default"),
                CorrespondenceVisibility::privateOnly, QDateTime::currentDateTimeUtc());
        database->saveAccount(account);
        const QList<EmailAddress> everyone = people();
        std::mt19937 random(11);
        // Zipf: the person of rank r writes and is written to in proportion to 1 / r.
        std::vector<double> weights;
        for (int rank = 1; rank <= peopleCount; ++rank)
            weights.push_back(1.0 / rank);
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        const EmailAddress ann = EmailAddress::make(QStringLiteral("Ann"), QStringLiteral("ann@example.com"));
        QList<EmailMessage> batch;
        for (quint32 uid = 1; uid <= messageCount; ++uid) {
            EmailMessage message;
            message.accountID = account.id;
            message.folderName = QStringLiteral("INBOX");
            message.uid = uid;
            message.subject = QStringLiteral("Message %1").arg(uid);
            message.snippet = QStringLiteral("About the project, message %1").arg(uid);
            message.date = QDateTime::fromSecsSinceEpoch(
                lastDate - fiveYears + uid * (fiveYears / messageCount), Qt::UTC);
            message.workflow = CorrespondenceWorkflow::makeDefault(message.date);
            const int others = static_cast<int>(random() % 4);
            if (uid % 6 == 0) {
                message.from = { ann };
                for (int count = 0; count <= others % 3; ++count)
                    message.to.append(everyone.at(pick(random)));
            } else {
                message.from = { everyone.at(pick(random)) };
                message.to = { ann };
                for (int count = 0; count < others; ++count)
                    message.cc.append(everyone.at(pick(random)));
            }
            batch.append(message);
            if (batch.size() == 500) {
                database->upsertMessages(batch, CorrespondenceEnvironment::cabinet);
                batch.clear();
            }
        }
        MailStoreEnvironment environment;
        environment.settings = std::make_unique<QSettings>(
            folder.filePath(QStringLiteral("Fennowick.conf")), QSettings::IniFormat);
        store = std::make_unique<MailStore>(service, std::move(environment));
        store->setAccounts({ account });
    }

    QTemporaryDir folder;
    std::shared_ptr<MailDatabase> database;
    IMAPSyncService service;
    std::unique_ptr<MailStore> store;
};

// Built at the first use and gone before the application object, which its store needs.
std::unique_ptr<CorrespondenceCache>& cacheSlot()
{
    static std::unique_ptr<CorrespondenceCache> slot;
    return slot;
}

CorrespondenceCache& cache()
{
    if (!cacheSlot())
        cacheSlot() = std::make_unique<CorrespondenceCache>();
    return *cacheSlot();
}

// What a user types, key by key: first names, last names with and without accents, an address.
const QStringList typedTexts
    = { "martin", "mül", "muller", "sophie wag", "o'b", "zoe", "kowal", "j", "anna.smith@com", "company12" };

void report(benchmark::State& state, const std::vector<double>& times)
{
    state.counters["median_ms"] = median(times);
    state.counters["p95_ms"] = percentile(times, 0.95);
    state.counters["worst_ms"] = worst(times);
}

// A key with its text, as the keyboard gives it: Qt's test keys know ASCII letters only.
void typeKey(QLineEdit& field, QChar key)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(key));
    QApplication::sendEvent(&field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(key));
    QApplication::sendEvent(&field, &release);
}

void BM_KeyToOffers(benchmark::State& state)
{
    CorrespondenceCache& built = cache();
    QLineEdit field;
    auto* completer = new AddressCompleter(field, *built.store);
    field.resize(400, 30);
    field.show();
    if (!QTest::qWaitForWindowExposed(&field))
        qFatal("The field never showed: run in a display (xvfb-run -a).");
    field.activateWindow();
    (void)QTest::qWaitForWindowActive(&field);
    field.setFocus();
    std::vector<double> times;
    qsizetype shown = 0;
    for (auto _ : state) {
        for (const QString& text : typedTexts) {
            field.clear();
            for (const QChar key : text) {
                const double elapsed = millisecondsUntilSignal(
                    completer, &AddressCompleter::offersShown, [&] { typeKey(field, key); });
                recordIteration(state, times, elapsed);
                shown += completer->offers().size();
            }
        }
    }
    if (shown == 0)
        state.SkipWithError("no offers showed");
    report(state, times);
}
BENCHMARK(BM_KeyToOffers)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_IndexQuery(benchmark::State& state)
{
    CorrespondenceCache& built = cache();
    std::vector<double> times;
    for (auto _ : state) {
        for (const QString& text : typedTexts) {
            for (qsizetype length = 1; length <= text.size(); ++length)
                recordIteration(state, times, milliseconds([&] {
                    benchmark::DoNotOptimize(built.database->correspondents(text.left(length), 8));
                }));
        }
    }
    report(state, times);
}
BENCHMARK(BM_IndexQuery)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    return kaplo::bench::runBenchmarks<QApplication>(argc, argv, [] { cacheSlot().reset(); });
}
