// Building large messages and submitting messages to the local test SMTP server.
//
// The submission benchmarks need the server of tests/support/servers/smtp.sh: start it and export its
// environment (STATE_DIR/smtp.env) first; without it they are skipped.

#include "BenchMain.h"
#include "SMTP/MIMEBuilder.h"
#include "SMTP/SMTPConnection.h"

#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace kaplo {
namespace {

constexpr qsizetype megabyte = 1024 * 1024;

QByteArray filler(qsizetype size)
{
    QByteArray data(size, '\0');
    for (qsizetype index = 0; index < size; ++index) {
        data[index] = static_cast<char>((index * 2654435761U) >> 24);
    }
    return data;
}

OutgoingMessageDraft draftWithAttachments(int count, qsizetype attachmentSize, const QString& body)
{
    OutgoingMessageDraft draft;
    draft.from = { QStringLiteral("Alice"), QStringLiteral("alice@example.com") };
    draft.to = { { std::nullopt, QStringLiteral("bob@example.org") } };
    draft.subject = QStringLiteral("Benchmark");
    draft.textBody = body;
    for (int index = 0; index < count; ++index) {
        draft.attachments.append({ QString::number(index), QStringLiteral("file-%1.bin").arg(index),
            QStringLiteral("application/octet-stream"), filler(attachmentSize) });
    }
    return draft;
}

// The process's peak resident memory in bytes (VmHWM), and a way to start measuring it afresh.
qint64 peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    return 0;
}

// Hands freed heap memory back first (else a build reuses pages that stay resident from the previous
// one), then has Linux reset the peak to the current resident size ("5" written to clear_refs).
void resetPeakResident()
{
    malloc_trim(0);
    const int file = ::open("/proc/self/clear_refs", O_WRONLY);
    if (file >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(file, "5", 1);
        ::close(file);
    }
}

// Three 5 MB attachments: throughput over the attachment bytes, and how far above the draft itself
// the process's resident memory rose while building.
void BM_BuildMessageWithThreeAttachments(benchmark::State& state)
{
    const OutgoingMessageDraft draft = draftWithAttachments(3, 5 * megabyte, QStringLiteral("Hello"));
    qint64 extraPeak = 0;
    qsizetype messageSize = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeakResident();
        const qint64 before = peakResidentBytes();
        state.ResumeTiming();
        const BuiltMIMEMessage built = MIMEBuilder::build(draft);
        extraPeak = std::max(extraPeak, peakResidentBytes() - before);
        messageSize = built.rawData.size();
        benchmark::DoNotOptimize(built.rawData.constData());
    }
    state.SetBytesProcessed(state.iterations() * 15 * megabyte);
    state.counters["message_MB"] = static_cast<double>(messageSize) / megabyte;
    state.counters["peak_extra_MB"] = static_cast<double>(extraPeak) / megabyte;
}
BENCHMARK(BM_BuildMessageWithThreeAttachments)->Unit(benchmark::kMillisecond);

// One whole submission per iteration, as the app sends: connect, STARTTLS, sign in, send, QUIT.
void BM_SubmitMessage(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("FENNOWICK_SMTP_PORT")) {
        state.SkipWithError("SMTP test server not started (tests/support/servers/smtp.sh)");
        return;
    }
    const QString host = qEnvironmentVariable("FENNOWICK_SMTP_HOST");
    const auto port = static_cast<quint16>(qEnvironmentVariableIntValue("FENNOWICK_SMTP_PORT"));
    const SocketTransportFactory factory = socketTransportFactory(
        SocketTransportOptions { QSslCertificate::fromPath(qEnvironmentVariable("FENNOWICK_TEST_CA")) });
    const qsizetype size = state.range(0);
    const QString body = size < 4096 ? QString(static_cast<int>(size), u'x') : QStringLiteral("Hello");
    const OutgoingMessageDraft draft
        = size < 4096 ? draftWithAttachments(0, 0, body) : draftWithAttachments(1, size, body);
    const BuiltMIMEMessage built = MIMEBuilder::build(draft);

    for (auto _ : state) {
        SMTPConnection connection(host, port, IMAPSecurityMode::starttls, factory);
        connection.connectAndAuthenticate(qEnvironmentVariable("FENNOWICK_SMTP_USER"),
            qEnvironmentVariable("FENNOWICK_SMTP_PASSWORD"), MailAuthMethod::password);
        connection.sendMessage(
            QStringLiteral("alice@example.com"), { QStringLiteral("bob@example.org") }, built.rawData);
        connection.disconnect();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * built.rawData.size());
}
BENCHMARK(BM_SubmitMessage)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SubmitMessage)->Arg(10 * megabyte)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kaplo

int main(int argc, char** argv)
{
    return kaplo::bench::runBenchmarks(argc, argv);
}
